#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/appkit/load_error.hpp"

namespace capsule::appkit_test {
namespace {

using platform::LoadFailure;
using platform::appkit::classify_load_error;

TEST(LoadError, ErrorsOfTheNetworkAndTheEngineTellTheUserWhy) {
  struct Case {
    std::string_view domain;
    long code;
    std::optional<LoadFailure> failure;
  };
  const Case cases[] = {
      {"NSURLErrorDomain", -1009, LoadFailure::no_network},  // not connected
      {"NSURLErrorDomain", -1020, LoadFailure::no_network},  // data not allowed
      {"NSURLErrorDomain", -1001, LoadFailure::timed_out},
      {"NSURLErrorDomain", -1200, LoadFailure::certificate},  // secure connection failed
      {"NSURLErrorDomain", -1202, LoadFailure::certificate},  // untrusted
      {"NSURLErrorDomain", -1206, LoadFailure::certificate},  // client certificate required
      {"NSURLErrorDomain", -1003, LoadFailure::unreachable},  // cannot find host
      {"NSURLErrorDomain", -1004, LoadFailure::unreachable},  // cannot connect
      {"NSURLErrorDomain", -1005, LoadFailure::unreachable},  // connection lost
      {"NSURLErrorDomain", -1011, LoadFailure::unreachable},  // bad server response
      {"NSURLErrorDomain", -1207, LoadFailure::unreachable},
      {"NSURLErrorDomain", -1199, LoadFailure::unreachable},
      {"NSURLErrorDomain", -999, std::nullopt},   // cancelled
      {"NSURLErrorDomain", -1002, std::nullopt},  // unsupported URL
      {"NSURLErrorDomain", -1100, std::nullopt},  // no such file
      {"WebKitErrorDomain", 100, std::nullopt},   // cannot show the type
      {"WebKitErrorDomain", 101, std::nullopt},
      {"WebKitErrorDomain", 102, std::nullopt},  // stopped by a policy
      {"WebKitErrorDomain", 204, std::nullopt},
      {"WebKitErrorDomain", 300, LoadFailure::unreachable},
      {"NSPOSIXErrorDomain", 61, LoadFailure::unreachable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classify_load_error(c.domain, c.code), c.failure) << c.domain << " " << c.code;
  }
}

}  // namespace
}  // namespace capsule::appkit_test
