/* Marks of a program's start, for the start-up timeline (startup_timeline.py): a library
 * preloaded into the program (LD_PRELOAD) and, through the inherited environment, into the
 * engine's helper processes. It stands between the program and the toolkit, engine and C
 * library calls that start-up makes, and appends one line per call to the file named by
 * STARTUP_MARKS:
 *
 *     <CLOCK_REALTIME seconds> <pid> <tid> <process name> <mark>
 *
 * The bench compares these wall-clock times with the one it reads just before exec. The calls
 * go on unchanged; only the marks are added (a few microseconds each). A bench tool, not part
 * of any program. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <spawn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

enum { kServicePort = 47615 };

static int marks_fd = -1;
static int service_fd = -1;  /* the first socket connected to the service's port */
static int service_sent = 0; /* whether bytes went out on it yet */

static void mark(const char* format, ...) {
  if (marks_fd < 0) return;
  const int saved_errno = errno;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  char line[512];
  int length = snprintf(line, sizeof line, "%lld.%06ld %d %ld %s ", (long long)now.tv_sec,
                        now.tv_nsec / 1000, getpid(), (long)syscall(SYS_gettid),
                        program_invocation_short_name);
  va_list args;
  va_start(args, format);
  length += vsnprintf(line + length, sizeof line - (size_t)length - 1, format, args);
  va_end(args);
  if (length > (int)sizeof line - 2) length = (int)sizeof line - 2;
  line[length++] = '\n';
  /* One write per line with O_APPEND: lines of all processes stay whole. */
  ssize_t ignored = write(marks_fd, line, (size_t)length);
  (void)ignored;
  errno = saved_errno;
}

__attribute__((constructor)) static void open_marks(void) {
  const char* path = getenv("STARTUP_MARKS");
  if (!path || !*path) return;
  marks_fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  mark("libraries-loaded");
}

/* The next definition of `name` (the C library's, the toolkit's), looked up once. */
#define NEXT(name)                                                                      \
  ({                                                                                    \
    static __typeof__(&name) next_definition;                                           \
    if (!next_definition) next_definition = (__typeof__(&name))dlsym(RTLD_NEXT, #name); \
    next_definition;                                                                    \
  })

/* Process entry. */

typedef int (*main_fn)(int, char**, char**);
static main_fn real_main;

static int marked_main(int argc, char** argv, char** envp) {
  mark("main");
  return real_main(argc, argv, envp);
}

int __libc_start_main(main_fn main, int argc, char** argv, void (*init)(void), void (*fini)(void),
                      void (*rtld_fini)(void), void* stack_end) {
  real_main = main;
  return NEXT(__libc_start_main)(marked_main, argc, argv, init, fini, rtld_fini, stack_end);
}

/* Threads and processes. */

int pthread_setname_np(pthread_t thread, const char* name) {
  mark("thread-named %s", name);
  return NEXT(pthread_setname_np)(thread, name);
}

static double monotonic_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

/* The first join (the context thread's) and those that waited, not the engine's many quick
 * ones. */
int pthread_join(pthread_t thread, void** result) {
  static int joins;
  const double start = monotonic_ms();
  const int joined = NEXT(pthread_join)(thread, result);
  const double waited = monotonic_ms() - start;
  if (joins++ == 0 || waited >= 0.5) mark("thread-joined after %.1f ms", waited);
  return joined;
}

/* A sandbox's spawn names what it runs inside: the argument after "--", or the last. */
static void mark_spawn(const char* path, char* const argv[]) {
  const size_t length = strlen(path);
  if (length < 6 || strcmp(path + length - 6, "/bwrap") != 0 || !argv[0]) {
    mark("spawn %s", path);
    return;
  }
  const char* runs = argv[0];
  for (int i = 1; argv[i]; ++i) {
    runs = argv[i];
    if (strcmp(argv[i], "--") == 0 && argv[i + 1]) {
      runs = argv[i + 1];
      break;
    }
  }
  mark("spawn %s %s", path, runs);
}

int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
  mark_spawn(path, argv);
  return NEXT(posix_spawn)(pid, path, actions, attr, argv, envp);
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
  mark_spawn(file, argv);
  return NEXT(posix_spawnp)(pid, file, actions, attr, argv, envp);
}

int execve(const char* path, char* const argv[], char* const envp[]) {
  mark("exec %s", path);
  return NEXT(execve)(path, argv, envp);
}

int execv(const char* path, char* const argv[]) {
  mark("exec %s", path);
  return NEXT(execv)(path, argv);
}

int execvp(const char* file, char* const argv[]) {
  mark("exec %s", file);
  return NEXT(execvp)(file, argv);
}

/* Sockets: the display's connection, and the service's connection and first bytes. */

int connect(int fd, const struct sockaddr* address, socklen_t length) {
  const int connected = NEXT(connect)(fd, address, length);
  const int failure = connected < 0 ? errno : 0;
  if (address->sa_family == AF_UNIX) {
    const struct sockaddr_un* unix_address = (const struct sockaddr_un*)address;
    /* Abstract addresses start with a NUL byte. */
    const char* path =
        unix_address->sun_path[0] ? unix_address->sun_path : unix_address->sun_path + 1;
    if (strstr(path, ".X11-unix")) mark("connect-display");
  } else if (address->sa_family == AF_INET &&
             ntohs(((const struct sockaddr_in*)address)->sin_port) == kServicePort) {
    if (service_fd < 0) service_fd = fd;
    mark("connect-service %s", failure == 0 || failure == EINPROGRESS ? "ok" : strerror(failure));
  }
  errno = failure;
  return connected;
}

static void note_sent(int fd, ssize_t sent) {
  if (fd != service_fd || service_sent || sent <= 0) return;
  service_sent = 1;
  mark("service-request-sent %zd", sent);
}

ssize_t send(int fd, const void* data, size_t length, int flags) {
  const ssize_t sent = NEXT(send)(fd, data, length, flags);
  note_sent(fd, sent);
  return sent;
}

ssize_t sendto(int fd, const void* data, size_t length, int flags, const struct sockaddr* to,
               socklen_t to_length) {
  const ssize_t sent = NEXT(sendto)(fd, data, length, flags, to, to_length);
  note_sent(fd, sent);
  return sent;
}

ssize_t sendmsg(int fd, const struct msghdr* message, int flags) {
  const ssize_t sent = NEXT(sendmsg)(fd, message, flags);
  note_sent(fd, sent);
  return sent;
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  const ssize_t sent = NEXT(writev)(fd, parts, count);
  note_sent(fd, sent);
  return sent;
}

/* Toolkit and engine calls of start-up, looked up lazily: the helper processes load
 * neither library at first. */

typedef struct _GtkWidget GtkWidget;
typedef struct _GObject GObject;
typedef unsigned long GType;

/* Each marks its first call, on entry and on return. */
#define MARKED_CALL(result_type, name, params, args) \
  result_type name params {                          \
    static int calls;                                \
    const int first = calls++ == 0;                  \
    if (first) mark(#name);                          \
    result_type result = NEXT(name) args;            \
    if (first) mark(#name "-done");                  \
    return result;                                   \
  }

#define MARKED_VOID_CALL(name, params, args) \
  void name params {                         \
    static int calls;                        \
    const int first = calls++ == 0;          \
    if (first) mark(#name);                  \
    NEXT(name) args;                         \
    if (first) mark(#name "-done");          \
  }

MARKED_CALL(int, gtk_init_check, (int* argc, char*** argv), (argc, argv))
MARKED_VOID_CALL(gtk_main, (void), ())
MARKED_CALL(GtkWidget*, gtk_window_new, (int type), (type))
MARKED_VOID_CALL(gtk_widget_show_all, (GtkWidget * widget), (widget))
MARKED_VOID_CALL(gtk_window_present, (void* window), (window))
MARKED_VOID_CALL(gtk_window_present_with_time, (void* window, unsigned int time), (window, time))
MARKED_CALL(void*, pango_cairo_font_map_get_default, (void), ())
MARKED_CALL(void*, webkit_web_context_new_with_website_data_manager, (void* manager), (manager))
MARKED_CALL(void*, webkit_web_context_get_default, (void), ())
MARKED_VOID_CALL(webkit_cookie_manager_set_persistent_storage,
                 (void* manager, const char* file, int storage), (manager, file, storage))
MARKED_CALL(GtkWidget*, webkit_web_view_new_with_user_content_manager, (void* manager), (manager))
MARKED_VOID_CALL(webkit_web_view_load_uri, (void* view, const char* uri), (view, uri))

/* The program's own web view is made with g_object_new. */
void* g_object_new_valist(GType type, const char* first, va_list args);
const char* g_type_name(GType type);

void* g_object_new(GType type, const char* first, ...) {
  static __typeof__(&g_type_name) type_name;
  if (!type_name) type_name = (__typeof__(&g_type_name))dlsym(RTLD_DEFAULT, "g_type_name");
  const char* name = type_name ? type_name(type) : NULL;
  static int views;
  const int is_view = name && strcmp(name, "WebKitWebView") == 0 && views++ == 0;
  if (is_view) mark("web-view-new");
  va_list args;
  va_start(args, first);
  void* object = NEXT(g_object_new_valist)(type, first, args);
  va_end(args);
  if (is_view) mark("web-view-new-done");
  return object;
}
