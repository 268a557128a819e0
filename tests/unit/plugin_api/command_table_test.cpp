/*
 * Checks lookup of a handler by command name in a constant table, and the message for a name that
 * is not there.
 */
#include "plugin_api/command_table.hpp"

#include <gtest/gtest.h>

namespace capsule::plugin_api {
namespace {

// "open" is a prefix of "open_url" and stands after it, so a lookup by prefix would show up as a
// wrong number.
constexpr Command<int> kTable[] = {{"open_url", 1}, {"open", 2}, {"emit_to", 3}};

TEST(CommandTable, FindsExactNamesOnly) {
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"open_url", 1},        {"open", 2},
      {"emit_to", 3},         {"", std::nullopt},
      {"Open", std::nullopt}, {"open_", std::nullopt},
      {"emit", std::nullopt}, {"plugin:opener|open_url", std::nullopt},
  };
  for (const auto& [name, handler] : cases) {
    // A miss is a null pointer, turned into nullopt to compare with the case.
    const int* found = find_command(kTable, name);
    EXPECT_EQ(found ? std::optional<int>(*found) : std::nullopt, handler) << name;
  }
}

TEST(CommandTable, NotFoundNamesTheCommandAsCalled) {
  EXPECT_EQ(command_not_found("greet"), "Command greet not found");
  EXPECT_EQ(command_not_found(""), "Command  not found");
}

}  // namespace
}  // namespace capsule::plugin_api
