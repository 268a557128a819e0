/*
 * Builds small .mo catalogues in memory and checks what the parser accepts, finds and refuses. The
 * entry list goes through a writer that lays out header, tables and strings, and the resulting
 * bytes go to MoFile::parse. One test looks entries up by key and by context. The other spoils a
 * good catalogue in one place per case and expects an error, so the good bytes must themselves
 * parse for those refusals to mean anything.
 */
#include "messages/mo_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace capsule::messages {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Overwrites four bytes that must already exist, lowest byte first, whatever the byte order of the
// machine running the test.
void put_word(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
}

// A little-endian .mo file as msgfmt writes it: the header, the two tables, then the strings,
// each ending with a NUL.
std::string mo_bytes(const Entries& entries) {
  const std::size_t count = entries.size();
  // Four entries give 28 + 16 * 4 = 92 bytes, with the keys' table at 28, the translations' at 60
  // and the first string at 92. Header words not written below stay zero, among them the revision
  // at 4.
  std::string bytes(28 + 16 * count, '\0');
  put_word(bytes, 0, 0x950412de);
  put_word(bytes, 8, static_cast<std::uint32_t>(count));
  put_word(bytes, 12, 28);
  put_word(bytes, 16, static_cast<std::uint32_t>(28 + 8 * count));
  const auto add = [&](std::size_t table_at, const std::string& text) {
    put_word(bytes, table_at, static_cast<std::uint32_t>(text.size()));
    // The offset is the size before the text is appended, so this must come before the two
    // appends.
    put_word(bytes, table_at + 4, static_cast<std::uint32_t>(bytes.size()));
    bytes += text;
    bytes += '\0';
  };
  for (std::size_t i = 0; i < count; ++i) {
    add(28 + 8 * i, entries[i].first);
    add(28 + 8 * count + 8 * i, entries[i].second);
  }
  return bytes;
}

// The longer context stands before the plain one, so a lookup that matched by beginning would meet
// the wrong entry first.
const Entries kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Retry", "重试"},
    {"menu_view@gnome\x04View", "查看(&V)"},
    {"menu_view\x04View", "显示"},
};

TEST(MoFile, FindsEntriesByKeyAndByContext) {
  const std::string bytes = mo_bytes(kEntries);
  const auto file = MoFile::parse(bytes);
  ASSERT_TRUE(file) << file.error().message;
  EXPECT_EQ(file->find("Retry"), "重试");
  EXPECT_EQ(file->find(key_in_context("menu_view", "View")), "显示");
  EXPECT_EQ(file->find("View"), std::nullopt);
  EXPECT_EQ(file->find("menu_view"), std::nullopt);

  const auto in_context = file->find_context("menu_view");
  ASSERT_TRUE(in_context);
  EXPECT_EQ(in_context->key, key_in_context("menu_view", "View"));
  EXPECT_EQ(in_context->text, "显示");
  EXPECT_EQ(file->find_context("menu_view@gnome")->text, "查看(&V)");
  // A context is matched whole, not by its beginning.
  EXPECT_EQ(file->find_context("menu_vie"), std::nullopt);
  EXPECT_EQ(file->find_context("menu"), std::nullopt);

  // The header is no entry.
  ASSERT_EQ(file->entries().size(), 3u);
  EXPECT_EQ(file->entries().front().key, "Retry");
}

TEST(MoFile, RefusesWhatIsNoCatalogueOrPointsOutsideIt) {
  const std::string good = mo_bytes(kEntries);
  // Each case changes one word of a fresh copy. The first key is empty and lies at 92, so a length
  // of 3 puts its end at byte 95, which is the "n" of "Content-Type" and no NUL.
  const auto corrupted = [&](std::size_t at, std::uint32_t value) {
    std::string bytes = good;
    put_word(bytes, at, value);
    return bytes;
  };
  std::string unterminated = good;
  // The last byte is the NUL that ends the last translation.
  unterminated.back() = 'x';
  const std::string cases[] = {
      "",
      good.substr(0, 20),
      corrupted(0, 0xde120495),  // big-endian
      corrupted(4, 1),           // a later revision
      corrupted(8, 0x7fffffff),  // more entries than the file could hold
      corrupted(12, static_cast<std::uint32_t>(good.size())),  // the keys' table
      corrupted(28, 3),                                        // a key past its NUL
      corrupted(28 + 4, static_cast<std::uint32_t>(good.size())),
      corrupted(28 + 8 * kEntries.size(), 0xffffffff),  // a translation's length
      unterminated,
  };
  for (const std::string& bytes : cases) {
    const auto file = MoFile::parse(bytes);
    EXPECT_FALSE(file) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace capsule::messages
