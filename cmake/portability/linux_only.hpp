// Forced into every translation unit of the portability check: the calls that exist only on
// Linux (or only in glibc) may appear under platform/ alone. The headers that declare them come
// first, so that the system's own declarations are not what trips the check (which cannot tell,
// then, that a unit forgot to include one of them).
#pragma once

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

// gettid: macOS has pthread_threadid_np. pthread_setname_np: Linux names any thread, macOS only
// the calling one, with a different signature. getrandom: getentropy is what both have.
#pragma GCC poison gettid pthread_setname_np getrandom
#pragma GCC poison close_range pipe2 dup3 accept4 posix_spawn_file_actions_addclosefrom_np
#pragma GCC poison environ secure_getenv program_invocation_name program_invocation_short_name
#pragma GCC poison sighandler_t prctl
