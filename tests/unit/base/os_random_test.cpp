#include "base/os_random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace capsule {
namespace {

TEST(OsRandom, FillsBuffersThatDiffer) {
  std::set<std::vector<std::byte>> seen;
  for (int i = 0; i < 8; ++i) {
    std::vector<std::byte> buffer(16);
    ASSERT_TRUE(os_random_fill(buffer).ok());
    seen.insert(buffer);
  }
  EXPECT_EQ(seen.size(), 8u);
}

TEST(OsRandom, FillsLargeBuffersCompletely) {
  // Many times what the system hands out in one call.
  std::vector<std::byte> buffer(1 << 20);
  ASSERT_TRUE(os_random_fill(buffer).ok());
  std::size_t zeros = 0;
  for (std::byte b : buffer) zeros += b == std::byte{0};
  EXPECT_LT(zeros, buffer.size() / 128);
}

}  // namespace
}  // namespace capsule
