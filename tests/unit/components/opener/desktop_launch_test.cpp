// The system desktop against desktop entries of its own: each test process gets a fresh set of
// XDG folders whose only applications start the launch probe, so nothing real is ever opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "components/opener/open_targets.hpp"
#include "platform/desktop.hpp"

namespace capsule::components::opener {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Empty until make_desktop fills it in. Paths built from it are valid only after that, and main
// deletes the whole tree once the tests have run.
fs::path g_root;

// install_probe writes this path into the entry's command line and wait_for_report polls the same
// one, so both sides must derive it here. For "links" it is reports/links.json under the root.
fs::path report_path(const std::string& application) {
  return g_root / "reports" / (application + ".json");
}

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// An application whose command line runs the probe, which reports to reports/<name>.json.
void install_probe(const std::string& name, const std::string& field_code,
                   const std::string& mime_types) {
  // The probe and report paths are quoted in Exec so that each stays one argument even with spaces
  // in it. The field code stays unquoted because the desktop has to expand it into the target.
  write(g_root / "data/applications" / (name + ".desktop"),
        "[Desktop Entry]\nType=Application\nName=Probe " + name + "\nExec=\"" +
            std::string(OPENER_LAUNCH_PROBE) + "\" \"" + report_path(name).string() + "\" " +
            field_code + "\nMimeType=" + mime_types + "\n");
}

// Runs before GLib reads any of these variables, which it does once per process.
void make_desktop() {
  std::string pattern = (fs::temp_directory_path() / "desktop-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so pattern must be mutable and holds the real
  // folder name afterwards. No test is running yet to record a failure, hence the abort.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  g_root = fs::canonical(pattern);
  for (const char* folder : {"home", "cache", "config", "config-dirs", "run", "reports"}) {
    fs::create_directories(g_root / folder);
  }
  // The type database, but none of the system's applications.
  fs::create_directories(g_root / "data-dirs");
  // Only a link: the recursive delete in main removes the link and leaves the system's folder
  // alone.
  fs::create_directory_symlink("/usr/share/mime", g_root / "data-dirs/mime");
  setenv("HOME", (g_root / "home").c_str(), 1);
  setenv("XDG_DATA_HOME", (g_root / "data").c_str(), 1);
  setenv("XDG_DATA_DIRS", (g_root / "data-dirs").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (g_root / "config-dirs").c_str(), 1);
  setenv("XDG_CACHE_HOME", (g_root / "cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (g_root / "run").c_str(), 1);
  // No session bus, and no display to start one for.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("DISPLAY");

  // %u accepts any URI while %f accepts only local files. The refusal test relies on that
  // difference when it hands a web link to "files".
  install_probe("links", "%u", "x-scheme-handler/capsule-test;");
  install_probe("files", "%f", "inode/directory;text/plain;");
  // The desktop counts an entry whose program is gone as no application.
  write(g_root / "data/applications/missing.desktop",
        "[Desktop Entry]\nType=Application\nName=Missing\nExec=/nonexistent/program %u\n"
        "MimeType=x-scheme-handler/capsule-missing;\n");
  // The user's choices, as a settings panel writes them.
  write(g_root / "config/mimeapps.list",
        "[Default Applications]\n"
        "x-scheme-handler/capsule-test=links.desktop\n"
        "x-scheme-handler/capsule-missing=missing.desktop\n"
        "inode/directory=files.desktop\n"
        "text/plain=files.desktop\n");
}

// Polls every 10 ms for at most 10 seconds, because the probe runs detached and cannot be waited
// on as a child. A timeout is recorded as a test failure and yields an empty object.
json wait_for_report(const std::string& application) {
  const fs::path path = report_path(application);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << application << " wrote no report";
      return json::object();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(path);
  json report = json::parse(in);
  // Removing the report lets the same application be launched again: the next wait then sees the
  // new report and not this one.
  fs::remove(path);
  return report;
}

void expect_no_child_left() {
  errno = 0;
  // With WNOHANG, a child still running would give 0 and an unreaped one its pid. Only -1 with
  // ECHILD proves that the launch left no child of either kind.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// What the calling thread could pass on by accident: a descriptor without close-on-exec, a
// blocked signal and an ignored one.
class Inheritable {
 public:
  // Opened without O_CLOEXEC on purpose, so a plain fork and exec would hand the descriptor to the
  // probe and it would show up in "fds".
  Inheritable() : leaked_(::open("/dev/zero", O_RDONLY)) {
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    // The mask belongs to the calling thread, the SIGPIPE action below to the whole process. Both
    // earlier states are kept so the destructor can put them back.
    pthread_sigmask(SIG_BLOCK, &usr1, &mask_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &pipe_action_);
  }
  ~Inheritable() {
    sigaction(SIGPIPE, &pipe_action_, nullptr);
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    ::close(leaked_);
  }

 private:
  int leaked_;
  sigset_t mask_{};
  struct sigaction pipe_action_ {};
};

// Compared with the probe's entire descriptor map, so a single descriptor beyond 0, 1 and 2 fails
// the test as surely as a wrong target.
const json kNullStdio = {{"0", "/dev/null"}, {"1", "/dev/null"}, {"2", "/dev/null"}};

class SystemDesktop : public ::testing::Test {
 protected:
  std::shared_ptr<platform::Desktop> desktop = platform::system_desktop();
};

TEST_F(SystemDesktop, StartsTheHandlerDetachedWithTheUriAsOneArgumentAndNothingElseInherited) {
  // Spaces, quotes, a command substitution and a newline: a shell or a word splitter on the way
  // would break this into several arguments or run part of it.
  const std::string uri = "capsule-test:one argument $(touch pwned) 'it''s' \"-rf\" a\nb";
  {
    // Lives just for the call to open, so the launch happens with the leaks in place and the test
    // process is back to normal before the checks.
    const Inheritable inheritable;
    const auto opened = desktop->open(uri);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
  }
  expect_no_child_left();

  const json seen = wait_for_report("links");
  EXPECT_EQ(seen["argv"], json({uri}));
  EXPECT_EQ(seen["fds"], kNullStdio);
  // A session other than the test's and a parent other than the test process show that the program
  // is detached. The two empty arrays show that neither the blocked SIGUSR1 nor the ignored
  // SIGPIPE got through.
  EXPECT_NE(seen["sid"], getsid(0));
  EXPECT_NE(seen["ppid"], getpid());
  EXPECT_EQ(seen["blocked"], json::array());
  EXPECT_EQ(seen["ignored"], json::array());
}

TEST_F(SystemDesktop, OpensFilesAndFoldersWithTheHandlerOfTheirType) {
  const fs::path folder = g_root / "home/My Files";
  // The space and the semicolon are percent-encoded in the URI and must be decoded again for %f.
  // The leading dash must arrive behind its full path.
  const fs::path notes = folder / "-notes;1.txt";
  write(notes, "plain text\n");
  for (const fs::path& path : {folder, notes}) {
    const auto opened = desktop->open(file_uri(path));
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    EXPECT_EQ(wait_for_report("files")["argv"], json({path.string()}));
  }
}

TEST_F(SystemDesktop, OpensWithTheApplicationTheNameChooses) {
  const fs::path folder = g_root / "home";
  // An application can be chosen by its entry id without the suffix, by its Name, or by the full
  // file name; the three calls use one form each.
  ASSERT_TRUE(desktop->open_with("files", file_uri(folder)).ok());
  EXPECT_EQ(wait_for_report("files")["argv"], json({folder.string()}));
  // The links entry declares only the capsule-test scheme, so a named application is started even
  // for a scheme it does not list.
  ASSERT_TRUE(desktop->open_with("Probe links", "https://a.example/?q=1").ok());
  EXPECT_EQ(wait_for_report("links")["argv"], json({"https://a.example/?q=1"}));
  ASSERT_TRUE(desktop->open_with("links.desktop", file_uri(folder)).ok());
  // The entry uses %u, yet a file URI reaches the program as a plain local path.
  EXPECT_EQ(wait_for_report("links")["argv"], json({folder.string()}));
  expect_no_child_left();
}

TEST_F(SystemDesktop, SaysWhyNothingWasOpened) {
  // Compares only the beginning, since the messages ending in a colon go on with a reason this
  // test leaves open. A failed ASSERT leaves just the lambda, so the remaining cases still run.
  const auto starts_with = [](const Result<void>& done, const std::string& prefix) {
    ASSERT_FALSE(done.ok()) << prefix;
    EXPECT_EQ(done.error().message.rfind(prefix, 0), 0u) << done.error().message;
  };
  starts_with(desktop->open("capsule-unknown:x"), "no application opens capsule-unknown:x: ");
  starts_with(desktop->open(file_uri(g_root / "gone.txt")),
              "no application opens " + file_uri(g_root / "gone.txt") + ": ");
  // mimeapps.list names missing.desktop as the default here, but its program does not exist, so
  // the entry counts neither as a default nor, below, by name.
  starts_with(desktop->open("capsule-missing:x"), "no application opens capsule-missing:x: ");
  starts_with(desktop->open_with("totem", "capsule-test:x"),
              "no installed application is named `totem`");
  starts_with(desktop->open_with("missing", "capsule-test:x"),
              "no installed application is named `missing`");
  starts_with(desktop->open_with("files", "https://a.example/"),
              "application `files.desktop` does not open links");
  starts_with(desktop->show_items({file_uri(g_root)}), "no session bus: ");
  EXPECT_FALSE(fs::exists(report_path("links")));
  EXPECT_FALSE(fs::exists(report_path("files")));
}

}  // namespace
}  // namespace capsule::components::opener

int main(int argc, char** argv) {
  capsule::components::opener::make_desktop();
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  // The error_code overload does not throw for a failed deletion, so cleanup cannot change the
  // test status saved above.
  std::filesystem::remove_all(capsule::components::opener::g_root, ignored);
  return status;
}
