#pragma once

#include <string>

namespace capsule {

// Thread facilities that each operating system offers in its own way, defined once per system
// (os_thread_linux.cpp, os_thread_darwin.cpp).

// True on the thread that entered `main`.
bool on_process_main_thread();

// Gives the calling thread the name that debuggers and fatal reports show.
void name_current_thread(const std::string& name);

}  // namespace capsule
