/*
 * Compares the start of a resource with an ordered table of signatures and returns the type of the
 * first rule that fits. sniff_mime cuts the input to kHeaderSize, so detectors and patterns alike
 * see only that prefix. For each rule, matches either calls the rule's own detector, as for MP4
 * and WebM, or compares a pattern under its mask and flags. The order of the table is therefore
 * part of the result.
 */
#include "assets/sniff.hpp"

#include <cstdint>
#include <iterator>

namespace capsule::assets {

namespace {

using namespace std::string_view_literals;

// Only this much of a resource is looked at, as a browser would have it at hand.
constexpr std::size_t kHeaderSize = 1445;

// The bits combine freely, but kIgnoreCase has no effect on a rule with a mask, because matches
// tests for the mask first.
enum Flags : unsigned {
  kExact = 0,
  kSkipWhitespace = 1u << 0,  // leading HTTP white space is ignored
  kIgnoreCase = 1u << 1,      // pattern letters (upper case) match either case
  kTagTerminated = 1u << 2,   // the match must be followed by " " or ">"
};
constexpr unsigned kHtmlTag = kSkipWhitespace | kIgnoreCase | kTagTerminated;

std::uint8_t byte_at(std::string_view bytes, std::size_t i) {
  // Plain char may be signed; without the cast a byte such as 0x89 could turn negative and spoil
  // shifts and comparisons.
  return static_cast<std::uint8_t>(bytes[i]);
}

// The caller must ensure that four bytes are readable from `at`. Bytes 00 00 00 18 give 24.
std::uint32_t big_endian_u32(std::string_view bytes, std::size_t at) {
  return std::uint32_t{byte_at(bytes, at)} << 24 | std::uint32_t{byte_at(bytes, at + 1)} << 16 |
         std::uint32_t{byte_at(bytes, at + 2)} << 8 | std::uint32_t{byte_at(bytes, at + 3)};
}

// An ISO base media file whose "ftyp" box names an mp4 brand.
bool is_mp4(std::string_view bytes) {
  // Twelve bytes cover the box size, "ftyp" and the major brand, so the fixed offsets below are
  // readable.
  if (bytes.size() < 12) return false;
  const std::uint32_t box_size = big_endian_u32(bytes, 0);
  // The whole box must lie within the header. With a size that is also a multiple of 4, each brand
  // read in the loop stays in bounds: a box of 24 bytes has compatible brands at 16 and 20.
  if (bytes.size() < box_size || box_size % 4 != 0) return false;
  if (bytes.substr(4, 4) != "ftyp") return false;
  if (bytes.substr(8, 3) == "mp4") return true;
  // Compatible brands follow the major brand and the minor version.
  for (std::size_t at = 16; at < box_size; at += 4) {
    if (bytes.substr(at, 3) == "mp4") return true;
  }
  return false;
}

// Length of the EBML variable-size integer that starts at `at`.
std::size_t vint_length(std::string_view bytes, std::size_t at) {
  // The position of the first set bit in the lead byte gives the length: 0x84 gives 1 and 0x42
  // gives 2. The count stops at 8, even for a zero byte. The result can point past the end, so the
  // caller checks again.
  unsigned mask = 0x80;
  std::size_t length = 1;
  while (length < 8 && length < bytes.size() && (byte_at(bytes, at) & mask) == 0) {
    mask >>= 1;
    ++length;
  }
  return length;
}

// Skips zero bytes before comparing. `at` must not exceed `end` on entry, or the unsigned
// subtraction would wrap.
bool matches_after_zero_padding(std::string_view bytes, std::string_view pattern,
                                std::size_t at, std::size_t end) {
  while (at < end && bytes[at] == '\0') ++at;
  return end - at >= pattern.size() && bytes.substr(at, pattern.size()) == pattern;
}

// An EBML document whose DocType element, within the first elements, is "webm".
bool is_webm(std::string_view bytes) {
  if (bytes.size() < 4 || bytes.substr(0, 4) != "\x1A\x45\xDF\xA3"sv) return false;
  // Tries each byte offset from 4 to 37 for the element's two-byte ID instead of parsing the
  // elements before it.
  for (std::size_t at = 4; at + 1 < bytes.size() && at < 38; ++at) {
    if (bytes.substr(at, 2) != "\x42\x82"sv) continue;
    std::size_t value = at + 2;
    if (value >= bytes.size()) break;
    value += vint_length(bytes, value);
    // Goes on only if at least five bytes remain from the value's start, enough for the four
    // letters of the name.
    if (value + 4 >= bytes.size()) break;
    if (matches_after_zero_padding(bytes, "webm", value, bytes.size())) return true;
  }
  return false;
}

// A rule works by `detect` if set, otherwise by `pattern`. A mask must be as long as its pattern,
// since both are read with one index, and the pattern must hold 0 wherever the mask does: the RIFF
// length bytes are zeroed before the comparison and so match whatever they contain.
struct Rule {
  std::string_view mime;
  // Patterns with embedded zero bytes need the "sv" suffix, as a plain literal would be cut at the
  // first zero.
  std::string_view pattern = {};
  std::string_view mask = {};  // empty: every pattern byte counts
  unsigned flags = kExact;
  bool (*detect)(std::string_view) = nullptr;  // formats without a fixed signature
};

// In the standard's order: scriptable text, other text, images, audio and video, archives.
constexpr Rule kRules[] = {
    {.mime = "text/html", .pattern = "<!DOCTYPE HTML", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<HTML", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<HEAD", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<SCRIPT", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<IFRAME", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<H1", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<DIV", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<FONT", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<TABLE", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<A", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<STYLE", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<TITLE", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<B", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<BODY", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<BR", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<P", .flags = kHtmlTag},
    {.mime = "text/html", .pattern = "<!--", .flags = kHtmlTag},
    {.mime = "text/xml", .pattern = "<?xml", .flags = kSkipWhitespace},
    {.mime = "application/pdf", .pattern = "%PDF-"},
    {.mime = "text/x-shellscript", .pattern = "#!"},
    {.mime = "application/postscript", .pattern = "%!PS-Adobe-"},
    {.mime = "text/plain", .pattern = "\xFE\xFF\0\0"sv, .mask = "\xFF\xFF\0\0"sv},
    {.mime = "text/plain", .pattern = "\xFF\xFE\0\0"sv, .mask = "\xFF\xFF\0\0"sv},
    {.mime = "text/plain", .pattern = "\xEF\xBB\xBF\0"sv, .mask = "\xFF\xFF\xFF\0"sv},
    {.mime = "image/x-icon", .pattern = "\0\0\1\0"sv},
    {.mime = "image/x-icon", .pattern = "\0\0\2\0"sv},
    {.mime = "image/bmp", .pattern = "BM"},
    {.mime = "image/gif", .pattern = "GIF87a"},
    {.mime = "image/gif", .pattern = "GIF89a"},
    {.mime = "image/webp",
     .pattern = "RIFF\0\0\0\0WEBPVP"sv,
     .mask = "\xFF\xFF\xFF\xFF\0\0\0\0\xFF\xFF\xFF\xFF\xFF\xFF"sv},
    {.mime = "image/png", .pattern = "\x89PNG\r\n\x1A\n"},
    {.mime = "image/jpeg", .pattern = "\xFF\xD8\xFF"},
    {.mime = "audio/aiff",
     .pattern = "FORM\0\0\0\0AIFF"sv,
     .mask = "\xFF\xFF\xFF\xFF\0\0\0\0\xFF\xFF\xFF\xFF"sv},
    {.mime = "audio/mpeg", .pattern = "ID3"},
    {.mime = "application/ogg", .pattern = "OggS\0"sv},
    {.mime = "audio/midi", .pattern = "MThd\0\0\0\6"sv},
    {.mime = "video/avi",
     .pattern = "RIFF\0\0\0\0AVI "sv,
     .mask = "\xFF\xFF\xFF\xFF\0\0\0\0\xFF\xFF\xFF\xFF"sv},
    {.mime = "audio/wave",
     .pattern = "RIFF\0\0\0\0WAVE"sv,
     .mask = "\xFF\xFF\xFF\xFF\0\0\0\0\xFF\xFF\xFF\xFF"sv},
    {.mime = "video/mp4", .detect = is_mp4},
    {.mime = "video/webm", .detect = is_webm},
    {.mime = "application/x-gzip", .pattern = "\x1F\x8B\x08"},
    {.mime = "application/zip", .pattern = "PK\3\4"},
    {.mime = "application/x-rar-compressed", .pattern = "Rar \x1A\x07\0"sv},
};

bool is_whitespace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool is_upper_letter(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }

bool matches(const Rule& rule, std::string_view header) {
  if (rule.detect != nullptr) return rule.detect(header);
  const std::string_view pattern = rule.pattern;
  if (header.size() < pattern.size()) return false;
  std::size_t start = 0;
  if ((rule.flags & kSkipWhitespace) != 0) {
    while (start < header.size() && is_whitespace(header[start])) ++start;
  }
  // Skipping white space may leave too little: three spaces and "<P" pass the first size check
  // against "<HTML", but only two bytes remain.
  if (header.size() - start < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const auto expected = static_cast<std::uint8_t>(pattern[i]);
    auto actual = byte_at(header, start + i);
    if (!rule.mask.empty()) {
      actual &= static_cast<std::uint8_t>(rule.mask[i]);
    } else if ((rule.flags & kIgnoreCase) != 0 && is_upper_letter(expected)) {
      // Clearing bit 0x20 folds "d" (0x64) to "D" (0x44). It is limited to letters in the pattern
      // because it would also change other characters: "<" (0x3C) would become 0x1C and never
      // match.
      actual &= 0xDF;
    }
    if (actual != expected) return false;
  }
  if ((rule.flags & kTagTerminated) == 0) return true;
  const std::size_t end = start + pattern.size();
  // The terminator keeps "<B" from claiming "<body>", where "o" follows; the later "<BODY" rule
  // takes it. A tag cut off at the end of the header does not match.
  return end < header.size() && (header[end] == ' ' || header[end] == '>');
}

}  // namespace

std::optional<std::string_view> sniff_mime(std::string_view bytes) {
  // substr clamps the length, so shorter input is used whole; empty input fits no rule.
  const std::string_view header = bytes.substr(0, kHeaderSize);
  for (const Rule& rule : kRules) {
    if (matches(rule, header)) return rule.mime;
  }
  return std::nullopt;
}

}  // namespace capsule::assets
