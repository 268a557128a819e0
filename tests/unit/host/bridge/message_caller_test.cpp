#include "host/bridge/message_caller.hpp"

#include <gtest/gtest.h>

namespace capsule::host::bridge {
namespace {

bool local(const Url& url) { return url.scheme == "shell"; }

TEST(MessageCaller, IsTheCommittedDocumentAndNoRemoteOneWhileALoadIsPending) {
  constexpr const char* kReplaced = "ipc message dropped: the page is being replaced";
  constexpr const char* kInvalid = "ipc message dropped: the page's URL is not a valid URL";
  struct Case {
    plugin_api::MainFrame frame;
    std::string expected;  // the caller's URL, or the refusal
  } cases[] = {
      {{"https://a.example/x", "https://a.example/x", false}, "https://a.example/x"},
      // The document moved itself within its origin (history.pushState).
      {{"https://a.example/x", "https://a.example/y?q", false}, "https://a.example/y?q"},
      // The engine names the next page before the old document has gone.
      {{"https://a.example/x", "https://b.example/", false}, "https://a.example/x"},
      {{"https://a.example/x", "shell://localhost/", false}, "https://a.example/x"},
      {{"shell://localhost/", "https://a.example/", false}, "shell://localhost/"},
      // Opaque origins are equal to none.
      {{"shell://localhost/", "shell://localhost/other", false}, "shell://localhost/"},
      {{"https://a.example/x", "", false}, "https://a.example/x"},
      // Between a load's start and commit: a remote document is refused, a local one stays.
      {{"https://a.example/x", "https://a.example/x", true}, kReplaced},
      {{"https://a.example/x", "shell://localhost/", true}, kReplaced},
      {{"shell://localhost/", "https://a.example/", true}, "shell://localhost/"},
      // Nothing committed yet.
      {{"", "https://a.example/", false}, kInvalid},
      {{"", "shell://localhost/", true}, kInvalid},
  };
  for (const Case& c : cases) {
    const auto caller = message_caller(c.frame, local);
    const std::string got = caller ? caller->href() : caller.error().message;
    EXPECT_EQ(got, c.expected) << c.frame.committed_url << " / " << c.frame.active_url
                               << (c.frame.load_pending ? " (pending)" : "");
  }
}

}  // namespace
}  // namespace capsule::host::bridge
