#include "platform/gtk/load_error.hpp"

namespace capsule::platform::gtk {

std::optional<LoadFailure> classify_load_error(GQuark domain, int code, bool network_available) {
  if (domain == WEBKIT_POLICY_ERROR || domain == WEBKIT_PLUGIN_ERROR ||
      domain == WEBKIT_DOWNLOAD_ERROR) {
    return std::nullopt;
  }
  if (domain == WEBKIT_NETWORK_ERROR &&
      (code == WEBKIT_NETWORK_ERROR_CANCELLED || code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL ||
       code == WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST)) {
    return std::nullopt;
  }
  if (domain == G_TLS_ERROR) return LoadFailure::certificate;
  if (domain == G_IO_ERROR) {
    switch (code) {
      case G_IO_ERROR_CANCELLED:
        return std::nullopt;
      case G_IO_ERROR_TIMED_OUT:
        return LoadFailure::timed_out;
      case G_IO_ERROR_NETWORK_UNREACHABLE:
        return LoadFailure::no_network;
      // A refusal comes from the service's host: the network works.
      case G_IO_ERROR_CONNECTION_REFUSED:
        return LoadFailure::unreachable;
      default:
        break;
    }
  }
  // A name that does not resolve, a host that does not answer: the network decides which.
  return network_available ? LoadFailure::unreachable : LoadFailure::no_network;
}

}  // namespace capsule::platform::gtk
