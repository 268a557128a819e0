// macOS's answers to os_thread.hpp.
#include "base/os_thread.hpp"

#include <pthread.h>

namespace capsule {

bool on_process_main_thread() { return pthread_main_np() != 0; }

// Apple's call names only the calling thread.
void name_current_thread(const std::string& name) { pthread_setname_np(name.c_str()); }

}  // namespace capsule
