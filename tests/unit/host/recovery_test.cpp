/*
 * Covers what the host does when a page fails to load or crashes: choosing the language, spacing
 * out retries, limiting reloads and building the error page. The first three are tested as plain
 * calculations on names, counts and times, so nothing here waits or needs a real page. The error
 * page is tested by searching the returned HTML for text that must or must not be there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/recovery/crash_reloads.hpp"
#include "host/recovery/error_page.hpp"
#include "host/recovery/page_language.hpp"
#include "host/recovery/retry_delay.hpp"

namespace capsule::host {
namespace {

using std::chrono::seconds;

TEST(PageLanguage, FirstLanguageTheHostSpeaksDecides) {
  struct Case {
    std::vector<std::string> names;
    PageLanguage expected;
  };
  // The names are tried in order, and the first one in English or Chinese wins, so "en" before
  // "zh" gives English. Case is ignored, and the language part ends at '_', '-', '.' or '@'. "C",
  // "POSIX" and an empty list fall back to English.
  const Case cases[] = {
      {{"zh_CN.UTF-8", "zh_CN", "zh.UTF-8", "zh", "C"}, PageLanguage::chinese},
      {{"zh_TW.Big5", "zh_TW", "zh", "C"}, PageLanguage::chinese},
      {{"ZH-hk"}, PageLanguage::chinese},
      {{"zh@quot"}, PageLanguage::chinese},
      {{"C"}, PageLanguage::english},
      {{"POSIX"}, PageLanguage::english},
      {{}, PageLanguage::english},
      {{"en_GB.UTF-8", "en_GB", "en", "zh", "C"}, PageLanguage::english},
      // A language the host does not speak gives way to the next one.
      {{"fr_FR.UTF-8", "fr_FR", "fr", "zh_CN", "zh", "C"}, PageLanguage::chinese},
      {{"de_DE", "de", "C"}, PageLanguage::english},
      // "zha" (Zhuang) is not Chinese.
      {{"zha_CN", "zha", "C"}, PageLanguage::english},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page_language(c.names), c.expected) << ::testing::PrintToString(c.names);
  }
}

// The delay is two to the power of the failure count, so five failures give 32 seconds. Six would
// give 64 and are held at 60. The huge counts matter because shifting by more than the width of
// the type is undefined, so the cap must not depend on computing the power first.
TEST(RetryDelay, DoublesFromTwoSecondsUpToAMinute) {
  const std::vector<std::pair<unsigned, seconds>> cases = {
      {1, seconds{2}},  {2, seconds{4}},   {3, seconds{8}},
      {4, seconds{16}}, {5, seconds{32}},  {6, seconds{60}},
      {7, seconds{60}}, {64, seconds{60}}, {4'000'000'000U, seconds{60}},
  };
  for (const auto& [failures, delay] : cases) {
    EXPECT_EQ(retry_delay(failures), delay) << failures << " failures";
  }
}

TEST(CrashReloads, AtMostThreeWithinAnySixtySeconds) {
  using Clock = CrashReloads::Clock;
  // Time is passed in, so the steps can use a made-up clock that starts at its epoch.
  const Clock::time_point start{};
  struct Step {
    seconds at;
    bool allowed;
  };
  // One object sees all the steps, so their order matters. At 60 only the reload at 0 has expired,
  // which frees one place. The reloads at 1 and 2 expire at 61 and 62, and at 63 the ones at 60,
  // 61 and 62 fill the limit again.
  const Step steps[] = {
      {seconds{0}, true},
      {seconds{1}, true},
      {seconds{2}, true},
      {seconds{3}, false},
      {seconds{59}, false},
      // The first reload leaves the window sixty seconds after it.
      {seconds{60}, true},
      {seconds{60}, false},
      {seconds{61}, true},
      {seconds{62}, true},
      {seconds{63}, false},
      // Refused crashes count for nothing: after a quiet minute all three are back.
      {seconds{200}, true},
      {seconds{201}, true},
      {seconds{202}, true},
      {seconds{203}, false},
  };
  CrashReloads reloads;
  for (const Step& step : steps) {
    EXPECT_EQ(reloads.allow(start + step.at), step.allowed) << "at " << step.at.count() << " s";
  }
}

TEST(ErrorPage, SaysWhatHappenedInTheUsersLanguage) {
  struct Case {
    PageProblem problem;
    PageLanguage language;
    std::string heading;
    std::string action;
  };
  // Headings are given as they stand in the HTML, so the apostrophe appears as &#39;. A crashed
  // page offers to reload, while the loading problems offer to retry.
  const Case cases[] = {
      {PageProblem::no_network, PageLanguage::english, "You are offline", "Retry"},
      {PageProblem::unreachable, PageLanguage::english, "The service cannot be reached", "Retry"},
      {PageProblem::certificate, PageLanguage::english,
       "There is a problem with the service&#39;s certificate", "Retry"},
      {PageProblem::timed_out, PageLanguage::english, "The service took too long to answer",
       "Retry"},
      {PageProblem::stopped_working, PageLanguage::english, "The page stopped working", "Reload"},
      {PageProblem::no_network, PageLanguage::chinese, "网络未连接", "重试"},
      {PageProblem::unreachable, PageLanguage::chinese, "无法连接到服务", "重试"},
      {PageProblem::certificate, PageLanguage::chinese, "服务的安全证书有问题", "重试"},
      {PageProblem::timed_out, PageLanguage::chinese, "服务响应超时", "重试"},
      {PageProblem::stopped_working, PageLanguage::chinese, "页面停止运行", "重新加载"},
  };
  for (const Case& c : cases) {
    const std::string page = error_page(c.problem, c.language, "云舟纪事");
    // Prints the whole page with any failure, as a failed search alone would show only a position.
    SCOPED_TRACE(page);
    EXPECT_NE(page.find("<h1>" + c.heading + "</h1>"), std::string::npos);
    EXPECT_NE(page.find(">" + c.action + "</button>"), std::string::npos);
    EXPECT_NE(page.find("<title>云舟纪事</title>"), std::string::npos);
    // No placeholder of the template may survive, or the user would see its raw name.
    EXPECT_EQ(page.find("{product}"), std::string::npos);
    EXPECT_EQ(page.find("__TEMPLATE_"), std::string::npos);
    EXPECT_NE(page.find(c.language == PageLanguage::chinese ? "lang=\"zh-CN\"" : "lang=\"en\""),
              std::string::npos);
    // The button reloads the page's own URL, the one that failed; the page asks the host
    // for nothing.
    EXPECT_NE(page.find("location.reload()"), std::string::npos);
    EXPECT_EQ(page.find("__SHELL_"), std::string::npos);
    EXPECT_EQ(page.find("ipc"), std::string::npos);
  }
}

// With no link and no second button there is nothing on the page that could lead past the
// certificate error.
TEST(ErrorPage, NeverOffersToContinueDespiteTheCertificate) {
  for (const PageLanguage language : {PageLanguage::english, PageLanguage::chinese}) {
    const std::string page = error_page(PageProblem::certificate, language, "P");
    EXPECT_EQ(page.find("<a"), std::string::npos);
    // The inner search finds the first button, and the outer one starts a character later, so it
    // finds only a second.
    EXPECT_EQ(page.find("<button", page.find("<button") + 1), std::string::npos)
        << "one button only";
  }
}

// The name goes into HTML, so its markup must show as text. Each character is escaped once: '<'
// becomes &lt; and not &amp;lt;, which would happen if '&' were replaced after the others.
TEST(ErrorPage, ProductNameIsEscaped) {
  const std::string page =
      error_page(PageProblem::unreachable, PageLanguage::english, "<b>A&B</b>");
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;A&amp;B&lt;/b&gt; could not connect"), std::string::npos);
}

}  // namespace
}  // namespace capsule::host
