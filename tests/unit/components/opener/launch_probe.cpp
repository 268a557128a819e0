// Reports what it inherited as JSON in the file named by its first argument: the other
// arguments, its open descriptors, session, parent, and blocked or ignored signals.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  nlohmann::json report;
  report["argv"] = nlohmann::json::array();
  for (int i = 2; i < argc; ++i) report["argv"].push_back(argv[i]);

  report["fds"] = nlohmann::json::object();
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return 3;
  while (const dirent* entry = readdir(fds)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || std::stoi(name) == dirfd(fds)) continue;
    char target[4096] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
    report["fds"][name] = length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?";
  }
  closedir(fds);

  report["pid"] = getpid();
  report["sid"] = getsid(0);
  report["ppid"] = getppid();
  sigset_t blocked;
  sigprocmask(SIG_SETMASK, nullptr, &blocked);
  report["blocked"] = nlohmann::json::array();
  report["ignored"] = nlohmann::json::array();
  for (int signal_number = 1; signal_number < SIGRTMIN; ++signal_number) {
    if (sigismember(&blocked, signal_number) == 1) report["blocked"].push_back(signal_number);
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
      report["ignored"].push_back(signal_number);
    }
  }

  // Written aside and renamed, so the test never reads half a report.
  const std::string path = argv[1];
  {
    std::ofstream out(path + ".part");
    out << report.dump();
  }
  return std::rename((path + ".part").c_str(), path.c_str()) == 0 ? 0 : 4;
}
