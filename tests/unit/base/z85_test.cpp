/*
 * Tests z85_encode, which turns each four input bytes into five characters and returns a Result,
 * so a caller checks ok() before reading the text.
 */
#include "base/z85.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace capsule {
namespace {

std::vector<std::byte> bytes_of(std::initializer_list<std::uint8_t> values) {
  std::vector<std::byte> out;
  for (auto v : values) out.push_back(std::byte{v});
  return out;
}

TEST(Z85, EncodesTheRfcVector) {
  auto encoded = z85_encode(bytes_of({0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B}));
  ASSERT_TRUE(encoded.ok());
  EXPECT_EQ(*encoded, "HelloWorld");
}

TEST(Z85, UsesBothEndsOfTheAlphabet) {
  EXPECT_EQ(*z85_encode(bytes_of({0, 0, 0, 0})), "00000");
  // As one big-endian number this is 4294967295, whose base-85 digits are 82, 23, 54, 12 and 0.
  EXPECT_EQ(*z85_encode(bytes_of({0xFF, 0xFF, 0xFF, 0xFF})), "%nSc0");
  EXPECT_EQ(*z85_encode({}), "");
}

TEST(Z85, RefusesLengthsThatAreNotMultiplesOfFour) {
  for (std::size_t size : {1u, 2u, 3u, 5u, 17u}) {
    std::vector<std::byte> input(size);
    EXPECT_FALSE(z85_encode(input).ok()) << size;
  }
}

}  // namespace
}  // namespace capsule
