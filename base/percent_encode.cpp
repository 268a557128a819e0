/*
 * Decides which bytes a part of a URL must escape and appends them as "%XY". The sets build on
 * each other: userinfo adds to path, which adds to query. None of them holds '%', so text that is
 * already escaped passes through unchanged.
 */
#include "base/percent_encode.hpp"

namespace capsule {

namespace {

bool in_query_set(unsigned char c) {
  return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}

bool in_path_set(unsigned char c) {
  return in_query_set(c) || c == '?' || c == '`' || c == '{' || c == '}';
}

bool in_userinfo_set(unsigned char c) {
  // The range covers '[', '\\', ']' and '^', which are neighbours in ASCII.
  return in_path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
         (c >= '[' && c <= '^') || c == '|';
}

}  // namespace

bool needs_percent_encoding(unsigned char byte, PercentEncodeSet set) {
  // Common to all the sets, so the cases below deal only with printable ASCII.
  if (byte < 0x20 || byte > 0x7E) return true;
  switch (set) {
    case PercentEncodeSet::kC0Control:
      return false;
    case PercentEncodeSet::kFragment:
      return byte == ' ' || byte == '"' || byte == '<' || byte == '>' || byte == '`';
    case PercentEncodeSet::kQuery:
      return in_query_set(byte);
    case PercentEncodeSet::kSpecialQuery:
      return in_query_set(byte) || byte == '\'';
    case PercentEncodeSet::kPath:
      return in_path_set(byte);
    case PercentEncodeSet::kUserinfo:
      return in_userinfo_set(byte);
  }
  return true;
}

void append_percent_encoded(std::string& out, char byte, PercentEncodeSet set) {
  // A plain char may be negative, which would make the shift below index before the table. Byte
  // 0xE9 splits into 14 and 9 and comes out as "%E9".
  const auto value = static_cast<unsigned char>(byte);
  if (!needs_percent_encoding(value, set)) {
    out += byte;
    return;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[value >> 4];
  out += kHex[value & 0xF];
}

void append_percent_encoded(std::string& out, std::string_view utf8, PercentEncodeSet set) {
  for (const char byte : utf8) append_percent_encoded(out, byte, set);
}

}  // namespace capsule
