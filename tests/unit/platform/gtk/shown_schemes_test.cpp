/*
 * Pins down which URL schemes a frame may show: a built-in set plus whatever names the host
 * supplies. Anything else is refused, the empty scheme included.
 */
#include "platform/gtk/shown_schemes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace capsule::platform::gtk {
namespace {

TEST(FrameCanShow, TheEnginesSchemesAndTheHostsOnly) {
  const std::vector<std::string> host = {"shell", "ipc"};
  struct Case {
    const char* scheme;
    bool shown;
  } cases[] = {
      {"https", true}, {"http", true},  {"about", true},        {"data", true},     {"blob", true},
      {"file", true},  {"shell", true}, {"ipc", true},          {"mailto", false},  {"tel", false},
      {"sms", false},  {"ftp", false},  {"web+capsule", false}, {"zoommtg", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(frame_can_show(c.scheme, host), c.shown) << c.scheme;
  // With no host schemes, shell is refused, so its true above comes from the list alone.
  EXPECT_FALSE(frame_can_show("shell", {}));
}

}  // namespace
}  // namespace capsule::platform::gtk
