#pragma once

#include <cstddef>
#include <optional>

#include <simdjson.h>

namespace capsule::bridge {

// A parser for text of a given size that refuses text nested deeper than `max_depth` (objects
// count one level more than arrays do). Up to 64 KiB it is the thread's own, which keeps its
// buffers (about fifteen times the capacity) between calls; larger text gets a parser of its
// own, whose buffers are freed with it.
template <std::size_t max_depth>
class SizedJsonParser {
 public:
  static constexpr std::size_t kKeptCapacity = std::size_t{64} << 10;

  explicit SizedJsonParser(std::size_t size) {
    if (size > kKeptCapacity) {
      own_.emplace();
      own_ready_ = own_->allocate(size, max_depth) == simdjson::SUCCESS;
    }
  }

  // Nothing when the parser's buffers could not be had: without them it would parse with its
  // default depth limit.
  simdjson::dom::parser* get() {
    thread_local simdjson::dom::parser kept;
    thread_local const bool kept_ready =
        kept.allocate(kKeptCapacity, max_depth) == simdjson::SUCCESS;
    if (own_) return own_ready_ ? &*own_ : nullptr;
    return kept_ready ? &kept : nullptr;
  }

 private:
  std::optional<simdjson::dom::parser> own_;
  bool own_ready_ = false;
};

}  // namespace capsule::bridge
