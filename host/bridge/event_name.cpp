/*
 * Accepts or refuses an event name, comparing ASCII bytes directly and decoding only the longer
 * UTF-8 sequences through ICU.
 */
#include "host/bridge/event_name.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace capsule::host::bridge {

namespace {

bool is_alphanumeric(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

}  // namespace

bool is_valid_event_name(std::string_view name) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const auto length = static_cast<std::int32_t>(name.size());
  std::int32_t i = 0;
  while (i < length) {
    const auto byte = bytes[i];
    if (byte < 0x80) {
      const char c = static_cast<char>(byte);
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '/' || c == ':' || c == '_';
      if (!ok) return false;
      ++i;
      continue;
    }
    UChar32 c = 0;
    // U8_NEXT moves i past the whole sequence and makes c negative when the bytes are ill-formed,
    // so malformed text is refused without a property lookup.
    U8_NEXT(bytes, i, length, c);
    if (c < 0 || !is_alphanumeric(c)) return false;
  }
  return true;
}

}  // namespace capsule::host::bridge
