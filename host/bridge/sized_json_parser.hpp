#pragma once

#include <algorithm>
#include <cstddef>

#include <simdjson.h>

namespace capsule::bridge {

inline constexpr std::size_t kUsualJsonParserCapacity = std::size_t{64} << 10;

// The thread's parser, made ready for text of `size` bytes that nests at most `max_depth` deep
// (objects count one level more than arrays do); nothing when its buffers could not be had,
// as without them it would parse with its default depth limit. The parser keeps its buffers
// (about fifteen times its capacity, mostly never touched) between calls: fresh buffers for
// every large text cost more in page faults than the parse itself. It grows for larger text
// and goes back to the usual capacity with the next text that fits that, so what a large text
// needed is held only while large texts keep coming.
template <std::size_t max_depth>
simdjson::dom::parser* sized_json_parser(std::size_t size) {
  thread_local simdjson::dom::parser kept;
  thread_local bool ready = false;
  if (size <= kUsualJsonParserCapacity) {
    if (!ready || kept.capacity() != kUsualJsonParserCapacity) {
      // A fresh parser: the one that grew also holds a document and a copy of the text as large.
      kept = simdjson::dom::parser();
      ready = kept.allocate(kUsualJsonParserCapacity, max_depth) == simdjson::SUCCESS;
    }
  } else if (!ready || size > kept.capacity()) {
    ready = kept.allocate(size, max_depth) == simdjson::SUCCESS;
  }
  return ready ? &kept : nullptr;
}

}  // namespace capsule::bridge
