#include "base/url.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace capsule {
namespace {

using namespace std::string_literals;

struct Case {
  std::string_view input;
  std::string_view href;
};

// Parses every case against `base` (none when null) and checks its href, and that the href
// parses back to the same record.
void expect_hrefs(const char* base, std::initializer_list<Case> cases) {
  std::optional<Url> base_url;
  if (base != nullptr) {
    auto parsed = parse_url(base);
    ASSERT_TRUE(parsed.ok()) << base;
    base_url = parsed.value();
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\" against "
                                    << (base ? base : "no base"));
    const auto url = parse_url(c.input, base_url ? &*base_url : nullptr);
    ASSERT_TRUE(url.ok()) << url.error().message;
    EXPECT_EQ(url->href(), c.href);
    const auto again = parse_url(url->href());
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ(again.value(), url.value()) << "href does not parse back: " << url->href();
  }
}

void expect_failures(const char* base, std::initializer_list<std::string_view> inputs) {
  std::optional<Url> base_url;
  if (base != nullptr) base_url = parse_url(base).value();
  for (const auto input : inputs) {
    const auto url = parse_url(input, base_url ? &*base_url : nullptr);
    EXPECT_FALSE(url.ok()) << "\"" << input << "\" parsed as " << url->href();
    if (!url.ok()) {
      EXPECT_FALSE(url.error().message.empty()) << input;
    }
  }
}

TEST(ParseUrl, SpecialSchemesAuthorityAndPorts) {
  expect_hrefs(nullptr, {
      {"http://example\t.\norg", "http://example.org/"},
      {"  \x01http://EXAMPLE.org/a b?c d#e f \x1f", "http://example.org/a%20b?c%20d#e%20f"},
      {"HTTP://www.example.com", "http://www.example.com/"},
      {"http://user:pass@foo:21/bar;par?b#c", "http://user:pass@foo:21/bar;par?b#c"},
      {"https://test:@test", "https://test@test/"},
      {"https://:@test", "https://test/"},
      {"http://a:@www.example.com", "http://a@www.example.com/"},
      {"http://www.@pple.com", "http://www.@pple.com/"},
      {"http://&a:foo(b]c@d:2/", "http://&a:foo(b%5Dc@d:2/"},
      {"http://::@c@d:2", "http://:%3A%40c@d:2/"},
      {"http://foo.com:b@d/", "http://foo.com:b@d/"},
      {"http://%25DOMAIN:foobar@foodomain.com/", "http://%25DOMAIN:foobar@foodomain.com/"},
      {"http:\\\\a\\b:c\\d@foo.com\\", "http://a/b:c/d@foo.com/"},
      {"http:\\\\www.google.com\\foo", "http://www.google.com/foo"},
      {"http:/example.com/", "http://example.com/"},
      {"https:example.com/", "https://example.com/"},
      {"ftp:/example.com/", "ftp://example.com/"},
      {"ws:/example.com/", "ws://example.com/"},
      {"http://f:/c", "http://f/c"},
      {"http://f:00000000000000/c", "http://f:0/c"},
      {"http://f:00000000000000000000080/c", "http://f/c"},
      {"http://f:\n/c", "http://f/c"},
      {"http://foo:80/", "http://foo/"},
      {"http://foo:81/", "http://foo:81/"},
      {"https://foo:443/", "https://foo/"},
      {"https://foo:80/", "https://foo:80/"},
      {"ftp://foo:21/", "ftp://foo/"},
      {"ftp://foo:80/", "ftp://foo:80/"},
      {"ws://foo:80/", "ws://foo/"},
      {"wss://foo:443/", "wss://foo/"},
      {"wss://foo:80/", "wss://foo:80/"},
      {"http://foo:65535/", "http://foo:65535/"},
      {"httpa://foo:80/", "httpa://foo:80/"},
      {"gopher://foo:70/", "gopher://foo:70/"},
  });
}

TEST(ParseUrl, ResolvesRelativeReferencesAgainstABase) {
  expect_hrefs("http://example.org/foo/bar", {
      {"", "http://example.org/foo/bar"},
      {"  \t", "http://example.org/foo/bar"},
      {"http:foo.com", "http://example.org/foo/foo.com"},
      {"\t   :foo.com   \n", "http://example.org/foo/:foo.com"},
      {" foo.com  ", "http://example.org/foo/foo.com"},
      {":foo.com/", "http://example.org/foo/:foo.com/"},
      {":", "http://example.org/foo/:"},
      {":#", "http://example.org/foo/:#"},
      {"#", "http://example.org/foo/bar#"},
      {"#/", "http://example.org/foo/bar#/"},
      {"#;?", "http://example.org/foo/bar#;?"},
      {"#\xCE\xB2", "http://example.org/foo/bar#%CE%B2"},
      {"?", "http://example.org/foo/bar?"},
      {"?x#y", "http://example.org/foo/bar?x#y"},
      {"/", "http://example.org/"},
      {"/:23", "http://example.org/:23"},
      {"::23", "http://example.org/foo/::23"},
      {"\\x", "http://example.org/x"},
      {"\\\\x\\hello", "http://x/hello"},
      {"//foo/bar", "http://foo/bar"},
      {"http::@c:29", "http://example.org/foo/:@c:29"},
      {"http:\\\\foo.com\\", "http://foo.com/"},
      {"[61:24:74]:98", "http://example.org/foo/[61:24:74]:98"},
      {"http:[61:27]/:foo", "http://example.org/foo/[61:27]/:foo"},
      {"http:example.com/", "http://example.org/foo/example.com/"},
      {"ftp:example.com/", "ftp://example.com/"},
      {"madeupscheme:/example.com/", "madeupscheme:/example.com/"},
      {"/a/b/c", "http://example.org/a/b/c"},
      {"../x", "http://example.org/x"},
      {"./x?q", "http://example.org/foo/x?q"},
      {"a1234567890-+.:foo/bar", "a1234567890-+.:foo/bar"},
      {"data:text/html,test#test", "data:text/html,test#test"},
      {"https://other.example/", "https://other.example/"},
  });
  expect_hrefs("http://user:pass@example.org:81/a?q#f", {
      {"b", "http://user:pass@example.org:81/b"},
      {"?r", "http://user:pass@example.org:81/a?r"},
      {"#g", "http://user:pass@example.org:81/a?q#g"},
      {"//other/", "http://other/"},
  });
  // A base with an opaque path only takes fragments.
  expect_hrefs("about:blank", {{"#x", "about:blank#x"}});
  expect_hrefs("mailto:x@x.com", {{"#x", "mailto:x@x.com#x"}});
  expect_hrefs("sc://\xC3\xB1", {
      {"x", "sc://%C3%B1/x"},
      {"?x", "sc://%C3%B1?x"},
      {"#x", "sc://%C3%B1#x"},
      {"///", "sc:///"},
      {"////x/", "sc:////x/"},
  });
}

TEST(ParseUrl, NonSpecialSchemesKeepTheirShape) {
  expect_hrefs(nullptr, {
      {"shell://localhost", "shell://localhost"},
      {"ipc://localhost/plugin%3Aevent%7Clisten", "ipc://localhost/plugin%3Aevent%7Clisten"},
      {"foo://", "foo://"},
      {"foo:/", "foo:/"},
      {"foo://///////bar.com/", "foo://///////bar.com/"},
      {"foo:////://///", "foo:////://///"},
      {"c:/foo", "c:/foo"},
      {"sc://EXAMPLE/A", "sc://EXAMPLE/A"},
      {"sc://\xC3\xB1.test/", "sc://%C3%B1.test/"},
      {"sc://fa\xC3\x9F.ExAmPlE/", "sc://fa%C3%9F.ExAmPlE/"},
      {"sc://%/", "sc://%/"},
      {"sc://x:1/", "sc://x:1/"},
      {"sc://x:80/", "sc://x:80/"},
      {"sc::a@example.net", "sc::a@example.net"},
      {"sc:\\../", "sc:\\../"},
      {"non-special://test:@test/x", "non-special://test@test/x"},
      {"telnet://user:pass@foobar.com:23/", "telnet://user:pass@foobar.com:23/"},
      {"redis://foo:bar@somehost:6379/0?baz=bam&qux=baz",
       "redis://foo:bar@somehost:6379/0?baz=bam&qux=baz"},
      {"git+https://github.com/foo/bar", "git+https://github.com/foo/bar"},
      {"urn:ietf:rfc:2648", "urn:ietf:rfc:2648"},
      {"tag:joe@example.org,2001:foo/bar", "tag:joe@example.org,2001:foo/bar"},
      {"data:text/html,<p>hi there</p>", "data:text/html,<p>hi there</p>"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"lolscheme:x x#x x", "lolscheme:x x#x%20x"},
      {"a:\t foo.com", "a: foo.com"},
      {"data:test# \xC2\xBB", "data:test#%20%C2%BB"},
      {"sc:a\x7F\x01" "b", "sc:a%7F%01b"},
      // A space ending an opaque path is encoded, or the href would lose it.
      {"non-special:opaque  ?hi", "non-special:opaque %20?hi"},
      {"non-special:opaque  #hi", "non-special:opaque %20#hi"},
      // "/." keeps a path that starts with an empty segment from reading as a host.
      {"non-spec:/.//", "non-spec:/.//"},
      {"non-spec:/..//", "non-spec:/.//"},
      {"non-spec:/a/..//path", "non-spec:/.//path"},
      {"non-special:/test?a#b\0c"s, "non-special:/test?a#b%00c"},
  });
  expect_hrefs("non-spec:/p", {
      {"/.//path", "non-spec:/.//path"},
      {"..//path", "non-spec:/.//path"},
  });
  expect_hrefs("non-spec:/.//p", {{"../path", "non-spec:/path"}});
}

TEST(ParseUrl, RemovesDotSegments) {
  expect_hrefs(nullptr, {
      {"http://example.com/foo/../../..", "http://example.com/"},
      {"http://example.com/foo/../../../ton", "http://example.com/ton"},
      {"http://example.com/foo/./", "http://example.com/foo/"},
      {"http://example.com/foo/.", "http://example.com/foo/"},
      {"http://example.com/foo/bar/..", "http://example.com/foo/"},
      {"http://example.com/foo/bar/../ton/../../a", "http://example.com/a"},
      {"http://example.com/foo/%2e", "http://example.com/foo/"},
      {"http://example.com/foo/%2E%2e/x", "http://example.com/x"},
      {"http://example.com/foo/%2e%2", "http://example.com/foo/%2e%2"},
      {"http://example.com/foo/%2e./%2e%2e/.%2e/%2e.bar", "http://example.com/%2e.bar"},
      {"http://example.com////../..", "http://example.com//"},
      {"http://example.com/foo/bar//../..", "http://example.com/foo/"},
      {"http://example.com/foo/bar//..", "http://example.com/foo/bar/"},
      {"http://example.com/foo\\..\\bar", "http://example.com/bar"},
      {"http://example.com/..bar/.x", "http://example.com/..bar/.x"},
      {"sc://a/b/../c", "sc://a/c"},
      {"sc:/b/./c", "sc:/b/c"},
      {"sc:b/../c", "sc:b/../c"},
      // A backslash is a plain byte in the paths of non-special schemes.
      {"sc://a/b\\..\\c", "sc://a/b\\..\\c"},
  });
}

TEST(ParseUrl, PercentEncodesPerComponent) {
  expect_hrefs(nullptr, {
      {"http://f:21/ b ? d # e ", "http://f:21/%20b%20?%20d%20#%20e"},
      {"http://example.com/\"<>`{}|^", "http://example.com/%22%3C%3E%60%7B%7D|%5E"},
      {"http://example.com/?\"<>`{}^'", "http://example.com/?%22%3C%3E`{}^%27"},
      {"sc://example.com/?\"'", "sc://example.com/?%22'"},
      {"http://example.com/#\"<>`{}#", "http://example.com/#%22%3C%3E%60{}#"},
      {"http://u[]^|;=:p;@h/", "http://u%5B%5D%5E%7C%3B%3D:p%3B@h/"},
      {"http://\xC3\xBC:\xC3\xBC@host/", "http://%C3%BC:%C3%BC@host/"},
      {"http://example.com/foo%", "http://example.com/foo%"},
      {"http://example.com/foo%2zbar", "http://example.com/foo%2zbar"},
      {"http://example.com/foo%41%7a", "http://example.com/foo%41%7a"},
      {"http://example.com/foo%2\xC3\x82\xC2\xA9zbar",
       "http://example.com/foo%2%C3%82%C2%A9zbar"},
      {"http://example.com/foo\t\xC2\x91%91", "http://example.com/foo%C2%91%91"},
      {"http://example.com/foo%00%51", "http://example.com/foo%00%51"},
      {"http://example.com/\xE4\xBD\xA0\xE5\xA5\xBD", "http://example.com/%E4%BD%A0%E5%A5%BD"},
      {"http://example.com/\xEF\xBB\xBF/foo", "http://example.com/%EF%BB%BF/foo"},
      {"http://example.org/test?a#b\0c"s, "http://example.org/test?a#b%00c"},
      {"http://example.com/foo%2Ehtml", "http://example.com/foo%2Ehtml"},
      // Invalid UTF-8 reads as U+FFFD, decided before the tab goes.
      {"http://example.com/\xFF", "http://example.com/%EF%BF%BD"},
      {"http://example.com/\xE4\t\xBA\x91",
       "http://example.com/%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
  });
}

TEST(ParseUrl, Ipv4Hosts) {
  expect_hrefs(nullptr, {
      {"http://192.168.0.1/", "http://192.168.0.1/"},
      {"http://127.1", "http://127.0.0.1/"},
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"http://0xC0.0250.01", "http://192.168.0.1/"},
      {"http://%30%78%63%30%2e%30%32%35%30.01", "http://192.168.0.1/"},
      {"http://%30%78%63%30%2e%30%32%35%30.01%2e", "http://192.168.0.1/"},
      {"http://0x.0x.0", "http://0.0.0.0/"},
      {"http://0x/", "http://0.0.0.0/"},
      {"http://4294967295/", "http://255.255.255.255/"},
      {"http://1.2.3.4./", "http://1.2.3.4/"},
      {"http://1.2.65535/", "http://1.2.255.255/"},
      {"http://\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x97.1/", "http://127.0.0.1/"},
      {"http://1.2.3.4.example/", "http://1.2.3.4.example/"},
      {"http://0x7g.1x/", "http://0x7g.1x/"},
      // Only special hosts are addresses.
      {"sc://127.1/", "sc://127.1/"},
  });
  expect_failures(nullptr, {
      "http://192.168.0.257",
      "http://256.256.256.256/",
      "http://4294967296/",
      "http://0xffffffff1/",
      "http://10000000000/",
      "http://1.2.3.4.5",
      "http://1.2.3.4.5.",
      "http://0..0x300/",
      "http://foo.09",
      "http://foo.0x4",
      "http://foo.09.",
      "http://foo.0x",
      "http://1.2.3.08",
      "http://09.2.3.4",
      "http://1.2.256.256/",
      "http://99999999999999999999999/",
  });
}

TEST(ParseUrl, Ipv6Hosts) {
  expect_hrefs(nullptr, {
      {"http://[2001::1]", "http://[2001::1]/"},
      {"http://[2001::1]:80", "http://[2001::1]/"},
      {"http://[::1]:8080/", "http://[::1]:8080/"},
      {"http://[::]", "http://[::]/"},
      {"http://[0:0:0:0:0:0:0:0]", "http://[::]/"},
      {"http://[1:0::]", "http://[1::]/"},
      {"http://[FEDC:BA98::]", "http://[fedc:ba98::]/"},
      {"http://[0:1:0:1:0:1:0:1]", "http://[0:1:0:1:0:1:0:1]/"},
      {"http://[1:0:0:0:0:0:0:1]", "http://[1::1]/"},
      {"http://[0:0:1:0:0:0:0:1]", "http://[0:0:1::1]/"},
      {"http://[1:1:0:0:1:0:0:1]", "http://[1:1::1:0:0:1]/"},
      {"http://[1:2:3:4:5:6:7:0]", "http://[1:2:3:4:5:6:7:0]/"},
      {"http://[0001:0002::00ff]", "http://[1:2::ff]/"},
      {"http://[::127.0.0.1]", "http://[::7f00:1]/"},
      {"http://[0:0:0:0:0:0:13.1.68.3]", "http://[::d01:4403]/"},
      {"http://[::ffff:192.168.0.1]", "http://[::ffff:c0a8:1]/"},
      {"http://[1:2:3:4:5:6:1.2.3.4]", "http://[1:2:3:4:5:6:102:304]/"},
      {"sc://[1:0::]/", "sc://[1::]/"},
      {"file://[1::8]/C:/", "file://[1::8]/C:/"},
  });
  expect_failures(nullptr, {
      "http://[::1",
      "http://[1::2]:3:4",
      "http://2001::1",
      "http://2001::1]",
      "http://2001::1]:80",
      "http://[google.com]",
      "http://[]",
      "http://[:1]",
      "http://[1:]",
      "http://[1::2::3]",
      "http://[12345::]",
      "http://[1:2:3:4:5:6:7:8:9]",
      "http://[1:2:3:4:5:6:7]",
      "http://[1:2:3:4:5:6:7:1.2.3.4]",
      "http://[::1.2.3.]",
      "http://[::1.2.]",
      "http://[::1.]",
      "http://[::.1.2]",
      "http://[::1.2.3.4x]",
      "http://[::1.2.3.04]",
      "http://[::127.0.0.1.]",
      "http://[::256.0.0.1]",
      "sc://[1::2/",
      "sc://[x]/",
  });
}

TEST(ParseUrl, FileUrls) {
  expect_hrefs(nullptr, {
      {"file:///foo/bar.txt", "file:///foo/bar.txt"},
      {"file:/example.com/", "file:///example.com/"},
      {"file://test", "file://test/"},
      {"file://localhost", "file:///"},
      {"file://LOCALHOST/test", "file:///test"},
      {"file://localhost////foo", "file://////foo"},
      {"file:////foo", "file:////foo"},
      {"file:.//p", "file:////p"},
      {"file:/.//p", "file:////p"},
      {"file://spider///", "file://spider///"},
      {"file:\\\\localhost//", "file:////"},
      {"file:///C|/", "file:///C:/"},
      {"file://C:/", "file:///C:/"},
      {"file:/C|/", "file:///C:/"},
      {"file:///C:/../..", "file:///C:/"},
      {"file://example.net/C:/", "file://example.net/C:/"},
      {"file://1.2.3.4/C:/", "file://1.2.3.4/C:/"},
      {"  File:c|////foo\\bar.html", "file:///c:////foo/bar.html"},
      {"file:?q=v", "file:///?q=v"},
  });
  expect_hrefs("file:///tmp/mock/path", {
      {"file:c:\\foo\\bar.html", "file:///c:/foo/bar.html"},
      {"C|/foo/bar", "file:///C:/foo/bar"},
      {"/C|\\foo\\bar", "file:///C:/foo/bar"},
      {"//C|/foo/bar", "file:///C:/foo/bar"},
      {"//server/file", "file://server/file"},
      {"\\\\server\\file", "file://server/file"},
      {"/\\server/file", "file://server/file"},
      {"//", "file:///"},
      {"///test", "file:///test"},
      {"test", "file:///tmp/mock/test"},
      {"file:test", "file:///tmp/mock/test"},
  });
  expect_hrefs("file:///test?test#test", {
      {"file:?q=v", "file:///test?q=v"},
      {"file:#frag", "file:///test?test#frag"},
  });
  expect_hrefs("file://host/dir/file", {
      {"C|", "file://host/C:"},
      {"C|#", "file://host/C:#"},
      {"C|?", "file://host/C:?"},
      {"C|\n/", "file://host/C:/"},
      {"C|\\", "file://host/C:/"},
      {"C", "file://host/dir/C"},
      {"C|a", "file://host/dir/C|a"},
  });
  expect_hrefs("file:///c:/baz/qux", {
      {"/c:/foo/bar", "file:///c:/foo/bar"},
      {"/c|/foo/bar", "file:///c:/foo/bar"},
      {"file:\\c:\\foo\\bar", "file:///c:/foo/bar"},
      {"/foo", "file:///c:/foo"},
      {"..", "file:///c:/"},
  });
  expect_hrefs("file://lion/", {
      {"/..//localhost//pig", "file://lion//localhost//pig"},
      {"//localhost//pig", "file:////pig"},
  });
  expect_hrefs("http://www.example.com/test", {
      {"file:..", "file:///"},
      {"file:a", "file:///a"},
  });
  expect_failures(nullptr, {"file://%43%7C", "file://%43|", "file://C%7C/", "file://xn--/p"});
}

TEST(ParseUrl, InternationalDomainNames) {
  expect_hrefs(nullptr, {
      {"http://\xE4\xBE\x8B\xE3\x81\x88.\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88/",
       "http://xn--r8jz45g.xn--zckzah/"},
      // Ideographic full stop separates labels.
      {"http://\xE4\xBE\x8B\xE3\x81\x88\xE3\x80\x82\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88/",
       "http://xn--r8jz45g.xn--zckzah/"},
      {"http://www.foo\xE3\x80\x82" "bar.com", "http://www.foo.bar.com/"},
      {"http://%E4%BE%8B%E3%81%88.com/", "http://xn--r8jz45g.com/"},
      {"http://\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xBD\xA0\xE5\xA5\xBD", "http://xn--6qqa088eba/"},
      {"https://fa\xC3\x9F.ExAmPlE/", "https://xn--fa-hia.example/"},
      {"http://\xEF\xBC\xA7\xEF\xBD\x8F.com", "http://go.com/"},
      {"http://a\xC2\xAD" "b/", "http://ab/"},
      {"file://a%C2%ADb/p", "file://ab/p"},
      {"http://GOOgoo.com", "http://googoo.com/"},
      {"http://CAPSULE.Keplow.COM/", "http://capsule.keplow.com/"},
      {"http://xn--zca.de/", "http://xn--zca.de/"},
      {"http://XN--ZCA.DE/", "http://xn--zca.de/"},
      {"http://xn--r8jz45g.xn--zckzah/", "http://xn--r8jz45g.xn--zckzah/"},
      // ASCII labels that IDNA2008 refuses but the URL Standard accepts.
      {"http://ab--c.com/", "http://ab--c.com/"},
      {"http://-x-.com/", "http://-x-.com/"},
      {"http://ab--c.\xE4\xBE\x8B\xE3\x81\x88/", "http://ab--c.xn--r8jz45g/"},
      {"http://ab--c\xEF\xBD\xA1\xE4\xBE\x8B\xE3\x81\x88\xE3\x80\x82" "com/",
       "http://ab--c.xn--r8jz45g.com/"},
      {"http://a_b.com/", "http://a_b.com/"},
      {"http://a..b./", "http://a..b./"},
      {"http://" + std::string(70, 'a') + ".com/", "http://" + std::string(70, 'a') + ".com/"},
  });
  expect_failures(nullptr, {
      "http://xn--/",
      "http://xn--a/",
      "http://\xEF\xB7\x90zyx.com",
      "http://%ef%b7%90zyx.com",
      "http://\xEF\xBC\x85\xEF\xBC\x94\xEF\xBC\x91.com",
      "http://%ef%bc%85%ef%bc%94%ef%bc%91.com",
      "http://\xC2\xAD/",
      "file://%C2%AD/p",
      "http://%ff/",
      "http://\xE2\x80\x8D.com/",
  });
}

TEST(ParseUrl, LongInternationalDomainIsNotLimitedToDnsLength) {
  std::string domain;
  for (int i = 0; i < 30; ++i) domain += "\xE4\xBE\x8B\xE3\x81\x88.";
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += "xn--r8jz45g.";
  const auto url = parse_url("http://" + domain + "com/");
  ASSERT_TRUE(url.ok()) << url.error().message;
  EXPECT_EQ(url->host, expected + "com");
}

TEST(ParseUrl, RejectsTextThatIsNoUrl) {
  expect_failures(nullptr, {
      "", "null", "capsule.keplow.com", "//host/", "/path", "?q", "#f", "1http://x/",
      "http://", "http:///", "http://?x", "http:@/x", "http://user@/www.example.com",
      "http://a:b@/www.example.com", "http:@:www.example.com", "http://@:www.example.com",
      "sc://@/", "sc://:/", "sc://:12/", "sc://te@s:t@/",
      "http://a b/", "https://x x:12", "http://192.168.0.1 hello", "http://a<b/",
      "http://a^b/", "http://a%25b/", "http://%zz/", "http://%zz%66%a.com", "http://%25",
      "http://hello%00", "http://a%00b/", "http://\xEF\xBC\x85\xEF\xBC\x90\xEF\xBC\x90.com",
      "sc:// /", "sc://\0/"s, "sc://a|b/", "sc://[/", "sc://]/", "sc://\\/",
      "https://x:99999/", "http://f:999999/c", "non-special://f:999999/c", "http://f:b/c",
      "http://f: /c", "http://f:-80/", "http://f:fifty-two/c", "http://f: 21 / b ? d # e ",
  });
  expect_failures("about:blank", {"x", "?x", "/x"});
  expect_failures("mailto:x@x.com", {"x"});
}

TEST(ParseUrl, ErrorsNameTheReason) {
  const struct {
    const char* input;
    const char* message;
  } cases[] = {
      {"null", "relative URL without a base"},
      {"http://[::1", "IPv6 address \"[::1\" is not closed by \"]\""},
      {"http://[1::2::3]/", "invalid IPv6 address \"[1::2::3]\""},
      {"http://1.2.3.256/", "invalid IPv4 address \"1.2.3.256\""},
      {"http://a b/", "host \"a b\" contains a forbidden code point"},
      {"https://x:65536/", "URL has a port out of range (above 65535)"},
      {"https://x:99999/", "URL has a port out of range (above 65535)"},
      {"http://x:8o/", "URL has an invalid port"},
      {"http://u@/", "URL has credentials but no host"},
      {"http:///", "URL has no host"},
  };
  for (const auto& c : cases) {
    const auto url = parse_url(c.input);
    ASSERT_FALSE(url.ok()) << c.input;
    EXPECT_EQ(url.error().message, c.message) << c.input;
  }
  const auto opaque_base = parse_url("data:,x").value();
  EXPECT_EQ(parse_url("y", &opaque_base).error().message,
            "relative URL against a base URL with an opaque path");
}

TEST(ParseUrl, ComponentsOfTheAddressesThisProgramUses) {
  const auto service = parse_url("https://capsule.keplow.com/").value();
  EXPECT_EQ(service.scheme, "https");
  EXPECT_EQ(service.host, "capsule.keplow.com");
  EXPECT_EQ(service.port, std::nullopt);
  EXPECT_EQ(service.pathname(), "/");
  EXPECT_EQ(service.query, std::nullopt);
  EXPECT_TRUE(service.is_special());

  const auto loopback = parse_url("http://127.0.0.1:47615/").value();
  EXPECT_EQ(loopback.host, "127.0.0.1");
  EXPECT_EQ(loopback.port, 47615);
  EXPECT_EQ(loopback.path, std::vector<std::string>{""});

  const auto bridge = parse_url("ipc://localhost/plugin%3Aevent%7Clisten").value();
  EXPECT_FALSE(bridge.is_special());
  EXPECT_EQ(bridge.host, "localhost");
  EXPECT_EQ(bridge.pathname(), "/plugin%3Aevent%7Clisten");

  const auto data = parse_url("data:text/html,<h1>Hi</h1>?a#b").value();
  EXPECT_TRUE(data.opaque_path);
  EXPECT_EQ(data.host, std::nullopt);
  EXPECT_EQ(data.pathname(), "text/html,<h1>Hi</h1>");
  EXPECT_EQ(data.query, "a");
  EXPECT_EQ(data.fragment, "b");

  const auto full = parse_url("https://u:p@h:8443/a/b?q=1#top").value();
  EXPECT_EQ(full.username, "u");
  EXPECT_EQ(full.password, "p");
  EXPECT_EQ(full.port, 8443);
  EXPECT_EQ(full.path, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(full.query, "q=1");
  EXPECT_EQ(full.fragment, "top");

  const auto empty_query = parse_url("http://h/?#").value();
  EXPECT_EQ(empty_query.query, "");
  EXPECT_EQ(empty_query.fragment, "");
}

TEST(UrlOrigin, SerialisesTupleAndOpaqueOrigins) {
  const struct {
    const char* input;
    const char* origin;
  } cases[] = {
      {"https://capsule.keplow.com/", "https://capsule.keplow.com"},
      {"https://capsule.keplow.com", "https://capsule.keplow.com"},
      {"http://127.0.0.1:47615/", "http://127.0.0.1:47615"},
      {"https://u:p@Example.com:443/a?b#c", "https://example.com"},
      {"http://[::1]:80/", "http://[::1]"},
      {"ws://x:81/", "ws://x:81"},
      {"wss://x/", "wss://x"},
      {"ftp://a/", "ftp://a"},
      {"shell://localhost", "null"},
      {"ipc://localhost/x", "null"},
      {"data:text/html,hi", "null"},
      {"file:///etc/hosts", "null"},
      {"about:blank", "null"},
      {"blob:https://example.com:443/uuid", "https://example.com"},
      {"blob:http://h:8080/uuid", "http://h:8080"},
      {"blob:d3958f5c-0777-0845-9dcf-2cb28783acaf", "null"},
      {"blob:ftp://host/path", "null"},
      {"blob:", "null"},
  };
  for (const auto& c : cases) {
    const auto url = parse_url(c.input);
    ASSERT_TRUE(url.ok()) << c.input << ": " << url.error().message;
    EXPECT_EQ(url->origin(), c.origin) << c.input;
  }
}

}  // namespace
}  // namespace capsule
