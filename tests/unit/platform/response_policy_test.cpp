#include "platform/response_policy.hpp"

#include <gtest/gtest.h>

namespace capsule::platform {
namespace {

TEST(ResponsePolicy, AttachmentsAndUnshownTypesAreIgnored) {
  struct Case {
    const char* disposition;
    bool type_is_shown;
    bool shown;
  } cases[] = {
      {"", true, true},
      {"   ", true, true},
      {"inline", true, true},
      {" Inline ; filename=\"a.pdf\"", true, true},
      {"INLINE", true, true},
      {"attachment", true, false},
      {"attachment; filename=\"report.zip\"", true, false},
      {"ATTACHMENT;filename=x", true, false},
      {"\tattachment ", true, false},
      // An unknown type, or parameters with no type, ask for a download too.
      {"form-data; name=x", true, false},
      {"; filename=x", true, false},
      {"inlined", true, false},
      // A type the engine cannot show is never shown as bytes in its place.
      {"", false, false},
      {"inline", false, false},
      {"attachment", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disposition);
    EXPECT_EQ(shows_response(c.disposition, c.type_is_shown), c.shown);
  }
}

}  // namespace
}  // namespace capsule::platform
