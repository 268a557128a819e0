#include "base/byte_words.hpp"

#include <gtest/gtest.h>

namespace capsule::byte_words {
namespace {

// Every byte at every place of a word of one filler, and the fillers that make borrows: the
// answer for the word is whether some byte is the one asked for.
TEST(ByteWords, TellWhetherAnyByteIsTheOneAskedFor) {
  const unsigned char fillers[] = {0x00, 0x01, 0x1F, 0x20, 'a', 0x7F, 0x80, 0xFE, 0xFF};
  const unsigned char targets[] = {0x00, '\n', '"', '\'', '\\', 0x7F, 0x80, 0xFF};
  const unsigned char bounds[] = {0x01, 0x20, 0x80};
  for (const unsigned char filler : fillers) {
    for (int byte = 0; byte < 256; ++byte) {
      for (std::size_t place = 0; place < kWordSize; ++place) {
        char bytes[kWordSize];
        std::memset(bytes, filler, sizeof bytes);
        bytes[place] = static_cast<char>(byte);
        const std::uint64_t word = load(bytes);
        for (const unsigned char target : targets) {
          EXPECT_EQ(equal_to(word, target) != 0, byte == target || filler == target)
              << filler << " " << byte << " " << place << " " << target;
        }
        for (const unsigned char bound : bounds) {
          EXPECT_EQ(below(word, bound) != 0, byte < bound || filler < bound)
              << filler << " " << byte << " " << place << " " << bound;
        }
        EXPECT_EQ(not_ascii(word) != 0, byte >= 0x80 || filler >= 0x80);
      }
    }
  }
}

}  // namespace
}  // namespace capsule::byte_words
