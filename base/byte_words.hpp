#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Eight bytes of text at a time: whether any byte of a word is one that needs care, so that a
// scan for the few such bytes skips the rest a word at a time.
namespace capsule::byte_words {

inline constexpr std::size_t kWordSize = 8;
inline constexpr std::uint64_t kOnes = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

inline std::uint64_t load(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Flags: the high bit of some byte is set iff some byte of the word is `byte`. (A borrow only
// adds a flag above a true one, so "any" is exact, which flags are is not.)
constexpr std::uint64_t equal_to(std::uint64_t word, unsigned char byte) {
  const std::uint64_t zeroed = word ^ (kOnes * byte);
  return (zeroed - kOnes) & ~zeroed & kHighBits;
}

// Flags for bytes below `bound`, which is at most 0x80.
constexpr std::uint64_t below(std::uint64_t word, unsigned char bound) {
  return (word - kOnes * bound) & ~word & kHighBits;
}

// Flags for bytes of 0x80 and above: not ASCII.
constexpr std::uint64_t not_ascii(std::uint64_t word) { return word & kHighBits; }

}  // namespace capsule::byte_words
