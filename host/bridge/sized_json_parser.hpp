#pragma once

#include <cstddef>
#include <optional>

#include <simdjson.h>

namespace capsule::bridge {

// A parser for text of a given size. Up to 1 MiB it is the thread's own, which keeps its
// buffers between calls; larger text gets a parser of its own, whose buffers (several times
// the text) are freed with it.
class SizedJsonParser {
 public:
  static constexpr std::size_t kKeptCapacity = std::size_t{1} << 20;

  explicit SizedJsonParser(std::size_t size) {
    if (size > kKeptCapacity) own_.emplace(size);
  }

  simdjson::dom::parser& get() {
    thread_local simdjson::dom::parser kept(kKeptCapacity);
    return own_ ? *own_ : kept;
  }

 private:
  std::optional<simdjson::dom::parser> own_;
};

}  // namespace capsule::bridge
