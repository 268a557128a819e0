#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace capsule::messages {

// A compiled gettext catalogue (a little-endian .mo file), read in place: the bytes must outlive
// it. Each entry's key is its msgid, or its msgctxt, "\x04" and its msgid.
class MoFile {
 public:
  static constexpr char kContextEnd = '\x04';

  struct Entry {
    std::string_view key;
    std::string_view text;

    // The key without its context.
    std::string_view msgid() const {
      const std::size_t end = key.find(kContextEnd);
      return end == std::string_view::npos ? key : key.substr(end + 1);
    }
  };

  // Fails on bytes that are not such a catalogue, or whose tables point outside them.
  static Result<MoFile> parse(std::string_view bytes);

  std::optional<std::string_view> find(std::string_view key) const;
  // The entry of `context`, whatever its msgid.
  std::optional<Entry> find_context(std::string_view context) const;

  // Every entry but the header, in the order of their keys.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  explicit MoFile(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  std::vector<Entry> entries_;
};

// The key of `msgid` in `context`.
std::string key_in_context(std::string_view context, std::string_view msgid);

}  // namespace capsule::messages
