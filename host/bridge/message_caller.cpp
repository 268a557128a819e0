/*
 * Settles which URL a script message is attributed to, or refuses the message when the committed
 * document cannot be relied on.
 */
#include "host/bridge/message_caller.hpp"

#include "host/bridge/caller_origin.hpp"

namespace capsule::host::bridge {

Result<Url> message_caller(const plugin_api::MainFrame& frame,
                           const std::function<bool(const Url&)>& is_local) {
  auto committed = parse_caller_url(frame.committed_url);
  if (!committed) return make_error("ipc message dropped: the page's URL is not a valid URL");
  if (frame.load_pending && !is_local(*committed)) {
    return make_error("ipc message dropped: the page is being replaced");
  }
  if (frame.active_url == frame.committed_url) return committed;
  // An opaque origin ("null") is equal to no other.
  auto active = parse_url(frame.active_url);
  if (active && active->origin() != "null" && active->origin() == committed->origin()) {
    return active;
  }
  // An active URL that does not parse, or has an opaque or different origin, does not fail the
  // call; it counts as coming from the committed URL.
  return committed;
}

}  // namespace capsule::host::bridge
