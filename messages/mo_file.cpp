/*
 * Indexes a .mo file as a sorted vector of views into its bytes and answers lookups by binary
 * search. parse reads every number and string through Reader, which checks bounds before it
 * touches a byte. find and find_context both depend on the order parse leaves, and share
 * key_in_context's layout of a key.
 */
#include "messages/mo_file.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

namespace capsule::messages {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

struct Reader {
  std::string_view bytes;

  // Built from the highest byte down, so neither the host's byte order nor alignment matters: de
  // 12 04 95 reads as 0x950412de. Subtracting only once `at` is known to be within the bytes keeps
  // the check from wrapping.
  std::optional<std::uint32_t> word(std::size_t at) const {
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  }

  // The string described at `at` of a table: its length, then its offset; it ends with a NUL
  // that its length leaves out.
  std::optional<std::string_view> string(std::size_t at) const {
    const auto length = word(at);
    const auto offset = word(at + 4);
    // `<=` keeps room for the NUL: in 10 bytes, a string at offset 6 may have length 3, with its
    // NUL at byte 9, but not 4.
    if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset <= *length ||
        bytes[*offset + *length] != '\0') {
      return std::nullopt;
    }
    return bytes.substr(*offset, *length);
  }
};

Error malformed(std::string_view what) {
  return Error{"not a compiled message catalogue: " + std::string(what)};
}

bool key_less(const MoFile::Entry& entry, std::string_view key) { return entry.key < key; }

}  // namespace

Result<MoFile> MoFile::parse(std::string_view bytes) {
  const Reader reader{bytes};
  // An empty optional differs from any number, so bytes too short for the word are refused here as
  // well.
  if (reader.word(0) != kMagic) return malformed("no little-endian .mo header");
  // Revision 0 is all msgfmt writes for catalogues without system-dependent strings.
  if (reader.word(4) != 0) return malformed("an unknown revision");
  const auto count = reader.word(8);
  const auto originals = reader.word(12);
  const auto translations = reader.word(16);
  if (!count || !originals || !translations) return malformed("a truncated header");
  // Each of the two tables takes eight bytes an entry.
  if (*count > bytes.size() / 8) return malformed("more entries than bytes");

  std::vector<Entry> entries;
  // The check above bounds this allocation by the file's size: 800 bytes allow at most 100
  // entries.
  entries.reserve(*count);
  for (std::size_t i = 0; i < *count; ++i) {
    const auto key = reader.string(std::size_t{*originals} + 8 * i);
    const auto text = reader.string(std::size_t{*translations} + 8 * i);
    if (!key || !text) return malformed("a string outside the file");
    // The entry with the empty key is gettext's header, which holds metadata and no message.
    if (!key->empty()) entries.push_back({*key, *text});
  }
  // The file's own order is not checked, so the binary searches rest on this sort, which must
  // compare keys as key_less does.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return MoFile(std::move(entries));
}

std::optional<std::string_view> MoFile::find(std::string_view key) const {
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), key, key_less);
  if (found == entries_.end() || found->key != key) return std::nullopt;
  return found->text;
}

std::optional<MoFile::Entry> MoFile::find_context(std::string_view context) const {
  // The prefix ends with the separator, so the context "open" does not match a key of "open_file".
  // Keys sharing a prefix are adjacent once sorted, and the search lands on the first; of several
  // msgids in one context, the smallest is returned.
  const std::string prefix = key_in_context(context, "");
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), prefix, key_less);
  if (found == entries_.end() || !found->key.starts_with(prefix)) return std::nullopt;
  return *found;
}

std::string key_in_context(std::string_view context, std::string_view msgid) {
  std::string key(context);
  key += MoFile::kContextEnd;
  key += msgid;
  return key;
}

}  // namespace capsule::messages
