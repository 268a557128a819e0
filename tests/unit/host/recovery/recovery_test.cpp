#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "host/recovery/crash_reloads.hpp"
#include "host/recovery/error_page.hpp"
#include "host/recovery/failed_site.hpp"
#include "host/recovery/retry_after.hpp"
#include "host/recovery/retry_delay.hpp"

namespace capsule::host {
namespace {

using messages::Catalogue;
using messages::Language;
using std::chrono::seconds;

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
  const Clock::time_point start{};
  struct Step {
    seconds at;
    bool allowed;
  };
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

TEST(RetryAfter, ReadsDelaysAndTheThreeFormsOfHttpDates) {
  using namespace std::chrono;
  // 06 Nov 1994 08:49:00 UTC.
  const system_clock::time_point now = sys_days{1994y / November / 6} + hours{8} + minutes{49};
  struct Case {
    const char* value;
    std::optional<seconds> wait;
  } cases[] = {
      {"120", seconds{120}},
      {" 5\t", seconds{5}},
      {"0", seconds{0}},
      {"99999999999999999999999", seconds::max()},
      {"Sun, 06 Nov 1994 08:49:37 GMT", seconds{37}},
      {"Sunday, 06-Nov-94 08:49:37 GMT", seconds{37}},
      {"Sun Nov  6 08:49:37 1994", seconds{37}},
      {"Sun Nov 16 08:49:00 1994", days{10}},
      {"Mon, 07 Nov 1994 08:49:00 GMT", hours{24}},
      // A date past asks for no wait.
      {"Sat, 05 Nov 1994 08:49:37 GMT", seconds{0}},
      // Neither a delay nor a date.
      {"", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"5 s", std::nullopt},
      {"1.5", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
      {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
      {"sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 31 Feb 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 GMT junk", std::nullopt},
      {"Sunday, 06-Nov-1994 08:49:37 GMT", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(retry_after(c.value, now), c.wait) << c.value;
  // A two-digit year is the latest with those digits no more than 50 years ahead.
  const system_clock::time_point late = sys_days{2026y / December / 31} + hours{23} + minutes{59};
  EXPECT_EQ(retry_after("Friday, 01-Jan-27 00:00:00 GMT", late), seconds{60});
  EXPECT_EQ(retry_after("Sunday, 06-Nov-94 08:49:37 GMT", late), seconds{0});
  const auto in_2076 = sys_days{2076y / November / 6} + hours{8} + minutes{49} + seconds{37};
  EXPECT_EQ(retry_after("Sunday, 06-Nov-76 08:49:37 GMT", late), in_2076 - late);
}

TEST(RetryAfter, AnUnavailableServiceIsAskedAgainWhenItSaysWithinTheSchedule) {
  struct Case {
    unsigned failures;
    std::optional<seconds> asked;
    seconds wait;
  } cases[] = {
      {1, std::nullopt, seconds{2}},  {3, std::nullopt, seconds{8}},
      {9, std::nullopt, seconds{60}}, {1, seconds{30}, seconds{30}},
      {6, seconds{2}, seconds{2}},    {1, seconds{3600}, seconds{60}},
      {1, seconds{0}, seconds{2}},    {1, seconds::max(), seconds{60}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unavailable_retry_delay(c.failures, c.asked), c.wait) << c.failures;
  }
}

TEST(ErrorPage, SaysWhatHappenedInTheUsersLanguage) {
  struct Case {
    PageProblem problem;
    Language language;
    std::string heading;
    std::string action;
  };
  const Case cases[] = {
      {PageProblem::no_network, Language::english, "You are offline", "Retry"},
      {PageProblem::unreachable, Language::english, "The service cannot be reached", "Retry"},
      {PageProblem::certificate, Language::english,
       "There is a problem with the service&#39;s certificate", "Retry"},
      {PageProblem::timed_out, Language::english, "The service took too long to answer", "Retry"},
      {PageProblem::stopped_working, Language::english, "The page stopped working", "Reload"},
      {PageProblem::no_network, Language::simplified_chinese, "网络未连接", "重试"},
      {PageProblem::unreachable, Language::simplified_chinese, "无法连接到服务", "重试"},
      {PageProblem::certificate, Language::simplified_chinese, "服务的安全证书有问题", "重试"},
      {PageProblem::timed_out, Language::simplified_chinese, "服务响应超时", "重试"},
      {PageProblem::stopped_working, Language::simplified_chinese, "页面停止运行", "重新加载"},
      {PageProblem::no_network, Language::traditional_chinese, "網路未連線", "重試"},
      {PageProblem::unreachable, Language::traditional_chinese, "無法連線到服務", "重試"},
      {PageProblem::certificate, Language::traditional_chinese, "服務的安全憑證有問題", "重試"},
      {PageProblem::timed_out, Language::traditional_chinese, "服務回應逾時", "重試"},
      {PageProblem::stopped_working, Language::traditional_chinese, "頁面停止運作", "重新載入"},
  };
  for (const Case& c : cases) {
    const std::string page = error_page(c.problem, Catalogue::of(c.language), "云舟纪事");
    SCOPED_TRACE(page);
    EXPECT_NE(page.find("<h1>" + c.heading + "</h1>"), std::string::npos);
    EXPECT_NE(page.find(">" + c.action + "</button>"), std::string::npos);
    EXPECT_NE(page.find("<title>云舟纪事</title>"), std::string::npos);
    EXPECT_EQ(page.find("{app}"), std::string::npos);
    EXPECT_EQ(page.find("__TEMPLATE_"), std::string::npos);
    EXPECT_NE(page.find("lang=\"" + std::string(messages::language_tag(c.language)) + "\""),
              std::string::npos);
    // The button reloads the page's own URL, the one that failed; the page asks the host
    // for nothing.
    EXPECT_NE(page.find("location.reload()"), std::string::npos);
    EXPECT_EQ(page.find("__SHELL_"), std::string::npos);
    EXPECT_EQ(page.find("ipc"), std::string::npos);
  }
}

TEST(FailedSite, AnyOriginButTheServicesIsNamedByItsHost) {
  constexpr const char* kService = "https://capsule.keplow.com/";
  struct Case {
    const char* url;
    std::optional<std::string> site;
  } cases[] = {
      {"https://capsule.keplow.com/letters?to=me#end", std::nullopt},
      {"https://CAPSULE.keplow.com:443/", std::nullopt},
      // Another scheme or port is another origin.
      {"http://capsule.keplow.com/", "capsule.keplow.com"},
      {"https://capsule.keplow.com:8443/", "capsule.keplow.com"},
      {"https://www.capsule.keplow.com/", "www.capsule.keplow.com"},
      {"https://example.org/page", "example.org"},
      {"http://user:secret@example.org:8080/", "example.org"},
      {"http://127.0.0.1:9/", "127.0.0.1"},
      {"http://[::1]:8080/", "[::1]"},
      {"https://例子.中国/", "xn--fsqu00a.xn--fiqs8s"},
      {"file:///tmp/letter.html", std::nullopt},
      {"not a url", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(failed_site(c.url, kService), c.site) << c.url;
}

TEST(ErrorPage, NamesAnotherSiteInsteadOfTheService) {
  struct Case {
    PageProblem problem;
    Language language;
    std::string heading;
    std::string detail;
  };
  const Case cases[] = {
      {PageProblem::unreachable, Language::english, "example.org cannot be reached",
       "P could not connect to example.org,"},
      {PageProblem::certificate, Language::english,
       "There is a problem with example.org&#39;s certificate", "the certificate example.org"},
      {PageProblem::timed_out, Language::english, "example.org took too long to answer",
       "example.org did not answer in time."},
      {PageProblem::unreachable, Language::simplified_chinese, "无法连接到 example.org",
       "P暂时无法连接到 example.org"},
      {PageProblem::certificate, Language::simplified_chinese, "example.org 的安全证书有问题",
       "example.org 提供的证书无效"},
      {PageProblem::timed_out, Language::traditional_chinese, "example.org 回應逾時",
       "example.org 長時間沒有回應"},
      // Being offline is the computer's, whatever site it was.
      {PageProblem::no_network, Language::english, "You are offline", "not connected"},
  };
  for (const Case& c : cases) {
    const std::string page = error_page(c.problem, Catalogue::of(c.language), "P", "example.org");
    SCOPED_TRACE(page);
    EXPECT_NE(page.find("<h1>" + c.heading + "</h1>"), std::string::npos);
    EXPECT_NE(page.find(c.detail), std::string::npos);
    EXPECT_EQ(page.find("{site}"), std::string::npos);
    EXPECT_EQ(page.find("service"), std::string::npos);
  }
  const std::string page =
      error_page(PageProblem::unreachable, Catalogue::of(Language::english), "P", "<i>x</i>");
  EXPECT_NE(page.find("&lt;i&gt;x&lt;/i&gt; cannot be reached"), std::string::npos);
}

TEST(ErrorPage, CountsDownToTheHostsNextTryInTheUsersLanguage) {
  struct Case {
    Language language;
    std::optional<seconds> retry_in;
    std::string status, countdown, connecting;
  };
  const Case cases[] = {
      {Language::english, seconds{8}, "Retrying in 8 s", "Retrying in {seconds} s", "Connecting…"},
      {Language::simplified_chinese, seconds{60}, "60 秒后重试", "{seconds} 秒后重试", "正在连接…"},
      {Language::traditional_chinese, seconds{2}, "2 秒後重試", "{seconds} 秒後重試", "正在連線…"},
      // A page that waits for the user counts nothing down, and still says when it connects.
      {Language::english, std::nullopt, "", "Retrying in {seconds} s", "Connecting…"},
  };
  for (const Case& c : cases) {
    const std::string page = error_page(PageProblem::unreachable, Catalogue::of(c.language), "P",
                                        std::nullopt, c.retry_in);
    SCOPED_TRACE(page);
    const std::string left = c.retry_in ? std::to_string(c.retry_in->count()) : "";
    EXPECT_NE(page.find("data-retry-in=\"" + left + "\""), std::string::npos);
    EXPECT_NE(page.find("data-countdown=\"" + c.countdown + "\""), std::string::npos);
    EXPECT_NE(page.find("data-connecting=\"" + c.connecting + "\""), std::string::npos);
    EXPECT_NE(page.find(">" + c.status + "</p>"), std::string::npos);
  }
}

TEST(ErrorPage, NeverOffersToContinueDespiteTheCertificate) {
  for (const Language language : messages::kAllLanguages) {
    const std::string page = error_page(PageProblem::certificate, Catalogue::of(language), "P");
    EXPECT_EQ(page.find("<a"), std::string::npos);
    EXPECT_EQ(page.find("<button", page.find("<button") + 1), std::string::npos)
        << "one button only";
  }
}

TEST(ErrorPage, ProductNameIsEscaped) {
  const std::string page =
      error_page(PageProblem::unreachable, Catalogue::of(Language::english), "<b>A&B</b>");
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;A&amp;B&lt;/b&gt; could not connect"), std::string::npos);
}

}  // namespace
}  // namespace capsule::host
