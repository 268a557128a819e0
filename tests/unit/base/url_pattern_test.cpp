#include "base/url_pattern.hpp"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace capsule {

void PrintTo(const UrlPatternInit& init, std::ostream* out) {
  const auto show = [&](const char* name, const std::optional<std::string>& value) {
    if (value) *out << name << "=`" << *value << "` ";
  };
  show("protocol", init.protocol);
  show("username", init.username);
  show("password", init.password);
  show("hostname", init.hostname);
  show("port", init.port);
  show("pathname", init.pathname);
  show("search", init.search);
  show("hash", init.hash);
}

namespace {

using Init = UrlPatternInit;

// "scheme://host:port/path?query#fragment" split by hand: the URL parser is not needed to
// exercise the pattern.
UrlComponents url(std::string protocol, std::string hostname, std::string pathname,
                  std::string port = "", std::string search = "", std::string hash = "") {
  UrlComponents c;
  c.protocol = std::move(protocol);
  c.hostname = std::move(hostname);
  c.pathname = std::move(pathname);
  c.port = std::move(port);
  c.search = std::move(search);
  c.hash = std::move(hash);
  return c;
}

struct SplitCase {
  const char* input;
  Init expected;
};

TEST(UrlPatternConstructorString, SplitsIntoComponents) {
  const SplitCase cases[] = {
      {"https://*.example.com/*",
       {.protocol = "https", .hostname = "*.example.com", .port = "", .pathname = "/*"}},
      {"https://example.com", {.protocol = "https", .hostname = "example.com", .port = ""}},
      {"http://*", {.protocol = "http", .hostname = "*", .port = ""}},
      {"mailto:*", {.protocol = "mailto", .hostname = "", .port = "", .pathname = "*"}},
      // ":pw" would be a group name, so the password's ":" is escaped.
      {"https://user\\:pw@host:8080/p?q=1#frag",
       {.protocol = "https",
        .username = "user",
        .password = "pw",
        .hostname = "host",
        .port = "8080",
        .pathname = "/p",
        .search = "q=1",
        .hash = "frag"}},
      // A "?" after a group is its modifier, after text it starts the search.
      {"https://h/:id?", {.protocol = "https", .hostname = "h", .port = "", .pathname = "/:id?"}},
      {"https://h/a?x",
       {.protocol = "https", .hostname = "h", .port = "", .pathname = "/a", .search = "x"}},
      {"https://h#top",
       {.protocol = "https",
        .hostname = "h",
        .port = "",
        .pathname = "/",
        .search = "",
        .hash = "top"}},
      {"http{s}?://h/*", {.protocol = "http{s}?", .hostname = "h", .port = "", .pathname = "/*"}},
      {"/relative", {.pathname = "/relative"}},
  };
  for (const SplitCase& c : cases) {
    auto init = parse_url_pattern_constructor_string(c.input);
    ASSERT_TRUE(init.ok()) << c.input << ": " << init.error().message;
    EXPECT_EQ(*init, c.expected) << c.input;
  }
}

struct MatchCase {
  const char* pattern;
  UrlComponents url;
  bool matches;
};

TEST(UrlPattern, MatchesConstructorStringPatterns) {
  const MatchCase cases[] = {
      {"https://*.example.com/*", url("https", "app.example.com", "/x"), true},
      {"https://*.example.com/*", url("https", "a.b.example.com", "/"), true},
      {"https://*.example.com/*", url("https", "example.com", "/x"), false},
      {"https://*.example.com/*", url("http", "app.example.com", "/x"), false},
      {"https://*.example.com/*", url("https", "app.example.com", "/x", "8443"), false},
      {"https://*.example.com/*", url("https", "app.example.com", "/x", "", "q", "h"), true},
      {"https://:sub.example.com/", url("https", "a.example.com", "/"), true},
      {"https://:sub.example.com/", url("https", "a.b.example.com", "/"), false},
      {"https://h/items/:id", url("https", "h", "/items/42"), true},
      {"https://h/items/:id", url("https", "h", "/items/42/more"), false},
      {"https://h/items/:id", url("https", "h", "/items/"), false},
      {"https://h/items/:id?", url("https", "h", "/items"), true},
      {"https://h/items/:id?", url("https", "h", "/items/7"), true},
      {"https://h/files/*", url("https", "h", "/files/a/b"), true},
      {"https://h/files/*", url("https", "h", "/files"), false},
      {"https://h/:path*", url("https", "h", "/a/b/c"), true},
      {"https://h/:path*", url("https", "h", "/"), false},
      {"https://h/:path+", url("https", "h", "/a"), true},
      {"https://h/page{s}?", url("https", "h", "/pages"), true},
      {"https://h/page{s}?", url("https", "h", "/page"), true},
      {"https://h/page{s}?", url("https", "h", "/pagess"), false},
      {"https://h/:id([^\\/]+?)", url("https", "h", "/7"), true},
      {"https://h/:id([^\\/]+?)", url("https", "h", "/7/8"), false},
      {"https://h/(.*)", url("https", "h", "/7/8"), true},
      {"http{s}?://h/", url("http", "h", "/"), true},
      {"http{s}?://h/", url("https", "h", "/"), true},
      {"http{s}?://h/", url("ftp", "h", "/"), false},
      {"https://h:443/", url("https", "h", "/"), true},
      {"https://h:8443/", url("https", "h", "/", "8443"), true},
      {"https://h/", url("https", "h", "/", "8443"), false},
      {"https://h/?q=1", url("https", "h", "/", "", "q=1"), true},
      {"https://h/?q=1", url("https", "h", "/", "", "q=2"), false},
      {"https://h/#top", url("https", "h", "/", "", "", "top"), true},
      {"https://h/#top", url("https", "h", "/", "", "x", "top"), false},
      {"https://EXAMPLE.com/", url("https", "example.com", "/"), true},
      {"http://[\\:\\:1]:8080/", url("http", "[::1]", "/", "8080"), true},
      {"http://[\\:\\:1]/", url("http", "[::2]", "/"), false},
      {"HTTPS://h/", url("https", "h", "/"), true},
      {"https://h/café", url("https", "h", "/caf%C3%A9"), true},
      {"https://h/a b", url("https", "h", "/a%20b"), true},
      {"https://h/a/../b", url("https", "h", "/b"), true},
      {"https://h/a/./b", url("https", "h", "/a/b"), true},
      {"https://h/\\*", url("https", "h", "/*"), true},
      {"https://h/\\*", url("https", "h", "/x"), false},
      {"mailto:*", url("mailto", "", "someone@example.com"), true},
      {"mailto:*", url("https", "h", "/"), false},
      {"tel:*", url("tel", "", "+4912345"), true},
      {"https://*", url("https", "any.where", "/deep/path", "", "a=b"), true},
  };
  for (const MatchCase& c : cases) {
    auto pattern = UrlPattern::parse(c.pattern);
    ASSERT_TRUE(pattern.ok()) << c.pattern << ": " << pattern.error().message;
    EXPECT_EQ(pattern->matches(c.url), c.matches)
        << c.pattern << " ~ " << c.url.protocol << "://" << c.url.hostname << ":" << c.url.port
        << c.url.pathname << "?" << c.url.search << "#" << c.url.hash;
  }
}

TEST(UrlPattern, AbsentComponentsOfAnInitMatchAnything) {
  auto pattern = UrlPattern::from_init({.hostname = "example.com", .pathname = "/app/*"});
  ASSERT_TRUE(pattern.ok()) << pattern.error().message;
  EXPECT_TRUE(pattern->matches(url("https", "example.com", "/app/x", "8080", "q", "h")));
  EXPECT_TRUE(pattern->matches(url("wss", "example.com", "/app/")));
  EXPECT_FALSE(pattern->matches(url("https", "example.org", "/app/x")));
}

TEST(UrlPattern, InitTakesTheUrlPunctuationOfEachComponent) {
  auto pattern = UrlPattern::from_init(
      {.protocol = "https:", .hostname = "h", .port = "443", .search = "?a", .hash = "#b"});
  ASSERT_TRUE(pattern.ok()) << pattern.error().message;
  EXPECT_TRUE(pattern->matches(url("https", "h", "/", "", "a", "b")));
  EXPECT_FALSE(pattern->matches(url("https", "h", "/", "", "?a", "b")));
}

TEST(UrlPattern, MatchesAUrlRecord) {
  auto pattern = UrlPattern::parse("https://app.example.com/docs/:page");
  ASSERT_TRUE(pattern.ok()) << pattern.error().message;
  Url docs;
  docs.scheme = "https";
  docs.host = "app.example.com";
  docs.path = {"docs", "intro"};
  EXPECT_TRUE(pattern->matches(docs));
  docs.path.emplace_back("");
  EXPECT_FALSE(pattern->matches(docs));

  auto mail = UrlPattern::parse("mailto:*@example.com");
  ASSERT_TRUE(mail.ok()) << mail.error().message;
  Url address;
  address.scheme = "mailto";
  address.path = {"me@example.com"};
  address.opaque_path = true;
  EXPECT_TRUE(mail->matches(address));
}

TEST(UrlPattern, LongInputsTakeLinearTime) {
  auto pattern = UrlPattern::parse("https://h/*a*a*a*a*a*a*a*a*b");
  ASSERT_TRUE(pattern.ok()) << pattern.error().message;
  const std::string path = "/" + std::string(100000, 'a');
  EXPECT_FALSE(pattern->matches(url("https", "h", path)));
  EXPECT_TRUE(pattern->matches(url("https", "h", path + "b")));
}

TEST(UrlPattern, RefusesMalformedPatterns) {
  for (const char* text : {
           "/relative",                    // no protocol, and there is no base URL
           "https://h/(\\d+)",             // regexp groups
           "https://h/:a/:a",              // duplicate group name
           "https://h/{a",                 // unclosed group
           "https://h/a}",                 // stray group end
           "https://h/a\\",                // escape at the end
           "https://h/:",                  // group without a name
           "htt p://h/",                   // protocol
           "https://exa mple.com/",        // hostname
           "https://例子.com/",            // non-ASCII hostname
           "https://h:99999/",             // port out of range
           "https://h:8a/",                // port
           "https://h/\xff",               // not UTF-8
       }) {
    auto pattern = UrlPattern::parse(text);
    ASSERT_FALSE(pattern.ok()) << text;
    EXPECT_FALSE(pattern.error().message.empty()) << text;
  }
  EXPECT_FALSE(UrlPattern::from_init({.pathname = "/(x)"}).ok());
}

TEST(UrlPattern, ErrorsNameTheComponent) {
  auto pattern = UrlPattern::parse("https://h:8a/");
  ASSERT_FALSE(pattern.ok());
  EXPECT_NE(pattern.error().message.find("port"), std::string::npos) << pattern.error().message;
}

}  // namespace
}  // namespace capsule
