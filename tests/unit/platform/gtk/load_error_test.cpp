/*
 * Checks how an error from GIO, the resolver, TLS or WebKit becomes the cause shown for a failed
 * load, or no cause at all. One table pairs the error's domain and code, and whether the system
 * reports a network, with the expected result.
 */
#include "platform/gtk/load_error.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace capsule::platform::gtk {
namespace {

TEST(LoadError, CauseFromTheEnginesError) {
  struct Case {
    // Codes are numbered anew in each domain, so a code means something just together with its
    // domain.
    GQuark domain;
    int code;
    bool network_available;
    // Empty where the load is not to be reported as failed.
    std::optional<LoadFailure> expected;
  };
  // Without a network, an unreachable host, a temporary resolver failure and a general WebKit
  // failure become no_network. Refusals, timeouts and TLS errors keep their cause either way, and
  // NETWORK_UNREACHABLE means no_network even when the system claims there is one.
  const Case cases[] = {
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, true, LoadFailure::unreachable},
      // A refusal came from the host: the network is there, whatever the system says.
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, false, LoadFailure::unreachable},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, true, LoadFailure::no_network},
      {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, true, LoadFailure::unreachable},
      {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, false, LoadFailure::no_network},
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, true, LoadFailure::unreachable},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, true, LoadFailure::timed_out},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, false, LoadFailure::timed_out},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, true, LoadFailure::unreachable},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, false, LoadFailure::no_network},
      {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, true, LoadFailure::certificate},
      {G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, false, LoadFailure::certificate},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, true, LoadFailure::unreachable},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, false, LoadFailure::no_network},
      // Loads ended on purpose keep what the view shows.
      {G_IO_ERROR, G_IO_ERROR_CANCELLED, true, std::nullopt},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, false, std::nullopt},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, true, std::nullopt},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, true, std::nullopt},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, true,
       std::nullopt},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, false, std::nullopt},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, true, std::nullopt},
      {WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_NETWORK, true, std::nullopt},
  };
  // The domain, code and network state are printed on failure, since the table's rows have no
  // names.
  for (const Case& c : cases) {
    EXPECT_EQ(classify_load_error(c.domain, c.code, c.network_available), c.expected)
        << g_quark_to_string(c.domain) << " " << c.code << " network " << c.network_available;
  }
}

}  // namespace
}  // namespace capsule::platform::gtk
