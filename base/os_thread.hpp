#pragma once

#include <string>

namespace capsule {

// Thread facilities that each operating system offers in its own way. The backend's folder under
// platform/ defines them and base/ compiles that file in, so that nothing else here depends on
// one system's calls.

// True on the thread that entered `main`.
bool on_process_main_thread();

// Gives the calling thread the name that debuggers and fatal reports show.
void name_current_thread(const std::string& name);

}  // namespace capsule
