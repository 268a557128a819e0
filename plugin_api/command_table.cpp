/*
 * Words the error for an unknown command, with the name unchanged.
 */
#include "plugin_api/command_table.hpp"

namespace capsule::plugin_api {

std::string command_not_found(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

}  // namespace capsule::plugin_api
