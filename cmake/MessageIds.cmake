cmake_minimum_required(VERSION 3.25)
# Script mode: INPUT (the English catalogue), OUTPUT. Each context of the catalogue becomes a
# capsule::messages::Message of the same name, in the catalogue's order; a context naming a
# desktop's words ("menu_view@gnome") is a variant of one, not a message of its own.
file(STRINGS "${INPUT}" lines REGEX "^msgctxt " ENCODING UTF-8)
set(names "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^msgctxt \"([a-z][a-z0-9_]*)(@[a-z]+)?\"$")
    message(FATAL_ERROR "${INPUT}: not a lower-case name, with @desktop or without: ${line}")
  endif()
  if(CMAKE_MATCH_2)
    continue()
  endif()
  if(CMAKE_MATCH_1 IN_LIST names)
    message(FATAL_ERROR "${INPUT}: the context ${CMAKE_MATCH_1} is given twice")
  endif()
  list(APPEND names "${CMAKE_MATCH_1}")
endforeach()

set(enumerators "")
set(contexts "")
foreach(name IN LISTS names)
  string(APPEND enumerators "  ${name},\n")
  string(APPEND contexts "    \"${name}\",\n")
endforeach()
list(LENGTH names count)
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${source}; do not edit.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace capsule::messages {

// A text the host shows, named as its context in the catalogues.
enum class Message : std::uint16_t {
${enumerators}};

inline constexpr std::size_t kMessageCount = ${count};

inline constexpr std::array<std::string_view, kMessageCount> kContexts = {
${contexts}};

constexpr std::string_view context(Message message) {
  return kContexts[static_cast<std::size_t>(message)];
}

}  // namespace capsule::messages
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
