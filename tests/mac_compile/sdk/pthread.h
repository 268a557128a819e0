// What the base library uses of macOS's POSIX threads beyond POSIX, declared as Apple's
// <pthread.h> declares them (man pages pthread_main_np(3) and pthread_setname_np(3)):
// - "pthread_main_np": non-zero on the process's main thread.
// - "pthread_setname_np": names the calling thread only.
// The rest of <pthread.h> is the C library's; its own pthread_setname_np, which names any
// thread, is set aside under another name.
#pragma once

#define pthread_setname_np capsule_glibc_pthread_setname_np
#include_next <pthread.h>
#undef pthread_setname_np

#ifdef __cplusplus
extern "C" {
#endif

int pthread_main_np(void);
int pthread_setname_np(const char* name);

#ifdef __cplusplus
}
#endif
