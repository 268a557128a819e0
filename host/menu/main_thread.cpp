/*
 * Compares the calling thread with the recorded id and ends the program on a mismatch.
 */
#include "host/menu/main_thread.hpp"

#include <fmt/format.h>

namespace capsule::menu {

void require_main_thread(const MainThread& main, std::string_view object) {
  if (!main.is_current()) fatal(fmt::format("{} can only be created on the main thread", object));
}

}  // namespace capsule::menu
