#pragma once

#include <cstddef>
#include <optional>

#include <simdjson.h>

namespace capsule::host::bridge {

// A parser for text of a given size that nests at most `max_depth` deep (objects count one
// level more than arrays do). Up to 16 MiB it is the thread's own, which keeps its working
// buffers (several times its capacity, mostly never touched) between calls: fresh buffers for
// every large text cost more in page faults than the parse itself. The documents it parses
// into are the calls' own; it never holds one a plugin sees. The thread's parser grows for
// larger text and goes back to 64 KiB with the next text that fits that, so what a large text
// needed is held only while large texts keep coming. Longer text gets a parser of its own,
// freed with this object.
template <std::size_t max_depth>
class SizedJsonParser {
 public:
  static constexpr std::size_t kUsualCapacity = std::size_t{64} << 10;
  static constexpr std::size_t kMostKept = std::size_t{16} << 20;

  explicit SizedJsonParser(std::size_t size) : size_(size) {
    if (size > kMostKept) {
      own_.emplace();
      own_ready_ = own_->allocate(size, max_depth) == simdjson::SUCCESS;
    }
  }

  // Nothing when the parser's buffers could not be had: without them it would parse with its
  // default depth limit.
  simdjson::dom::parser* get() {
    if (own_) return own_ready_ ? &*own_ : nullptr;
    thread_local simdjson::dom::parser kept;
    thread_local bool ready = false;
    if (size_ <= kUsualCapacity) {
      if (!ready || kept.capacity() != kUsualCapacity) {
        // A fresh parser: the one that grew also holds a copy of text as large.
        kept = simdjson::dom::parser();
        ready = kept.allocate(kUsualCapacity, max_depth) == simdjson::SUCCESS;
      }
    } else if (!ready || size_ > kept.capacity()) {
      ready = kept.allocate(size_, max_depth) == simdjson::SUCCESS;
    }
    return ready ? &kept : nullptr;
  }

 private:
  std::size_t size_;
  std::optional<simdjson::dom::parser> own_;
  bool own_ready_ = false;
};

}  // namespace capsule::host::bridge
