#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace capsule::plugin_api {

// One entry of a plugin's command table: the name the page calls and what carries it out.
template <class Handler>
struct Command {
  std::string_view name;
  Handler handler;
};

// The handler that `table` lists under `name`, or null. A plugin's handles() and invoke() both
// look commands up here, so that its command names are written once.
template <class Handler, std::size_t N>
constexpr const Handler* find_command(const Command<Handler> (&table)[N], std::string_view name) {
  for (const Command<Handler>& command : table) {
    if (command.name == name) return &command.handler;
  }
  return nullptr;
}

// The error of a call whose command no plugin has: "Command <command> not found".
std::string command_not_found(std::string_view command);

}  // namespace capsule::plugin_api
