// macOS's answers to os_thread.hpp.
#include "base/os_thread.hpp"

#include <pthread.h>
#include <unistd.h>

namespace capsule {

#ifdef __APPLE__

bool on_process_main_thread() { return pthread_main_np() != 0; }

// Apple's call names only the calling thread.
void name_current_thread(const std::string& name) { pthread_setname_np(name.c_str()); }

#else

// The kernel's thread id of a process's first thread is the process id.
bool on_process_main_thread() { return getpid() == gettid(); }

void name_current_thread(const std::string& name) {
  pthread_setname_np(pthread_self(), name.c_str());
}

#endif

}  // namespace capsule
