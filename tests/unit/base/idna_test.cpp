#include "base/idna.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/url.hpp"

namespace capsule {
namespace {

// The host of a special URL with `domain` as its host, as the URL Standard tests domain to
// ASCII; nothing when the URL fails.
std::optional<std::string> host_of(std::string_view domain) {
  auto url = parse_url("https://" + std::string(domain) + "/x");
  if (!url.ok()) return std::nullopt;
  return url->host;
}

std::optional<std::string> expected(const char* host) {
  return host ? std::optional<std::string>(host) : std::nullopt;
}

std::string shown(const char* host) { return host ? std::string("\"") + host + "\"" : "failure"; }

struct HostCase {
  const char* domain;
  const char* host;  // nullptr: the URL fails
};

void expect_hosts(std::initializer_list<HostCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(host_of(c.domain), expected(c.host))
        << "domain \"" << c.domain << "\" should give " << shown(c.host);
  }
}

// Domain to ASCII as the URL Standard asks for it: UTS #46 ToASCII, nontransitional, with
// CheckBidi and CheckJoiners, without CheckHyphens, UseSTD3ASCIIRules or VerifyDnsLength, then
// the host parser's forbidden code points. Written from the URL Standard and UTS #46 (its
// revision for Unicode 15.1); the A-labels agree with a Punycode encoder of its own.
TEST(DomainToAscii, Uts46AsTheUrlStandardAsksForIt) {
  // Symbols that IDNA2008 refuses and UTS #46 keeps.
  expect_hosts({
      {"\u2603", "xn--n3h"},
      {"\u2665.net", "xn--g6h.net"},
      {"www.lookout\u2027net", "www.xn--lookoutnet-406e"},
      {"\u237Anext", "xn--next-ft0b"},
      {"%E2%98%83", "xn--n3h"},
      {"%e2%98%83.com", "xn--n3h.com"},
  });
  // Hyphens anywhere, and labels of any length.
  expect_hosts({
      {"a\u2020--", "xn--a---kp0a"},
      {"aa--", "aa--"},
      {"ab--c", "ab--c"},
      {"-x", "-x"},
      {"-\u2020", "xn----xhn"},
      {"-x.xn--zca", "-x.xn--zca"},
      {"x-.\u00DF", "x-.xn--zca"},
      {"ab--c.xn--zca", "ab--c.xn--zca"},
      {"xn--ab---jqa", "xn--ab---jqa"},
      {"x01234567890123456789012345678901234567890123456789012345678901x",
       "x01234567890123456789012345678901234567890123456789012345678901x"},
      {"x01234567890123456789012345678901234567890123456789012345678901\u2020",
       "xn--x01234567890123456789012345678901234567890123456789012345678901-6963b"},
  });
  // Empty labels stay; a domain that maps to nothing fails.
  expect_hosts({
      {"x..xn--zca", "x..xn--zca"},
      {"x..\u00DF", "x..xn--zca"},
      {"\uFF0E.a", "..a"},
      {"a\u00ADb", "ab"},
      {"a%C2%ADb", "ab"},
      {"\u200Bnext", "next"},
      {"\uFEFFnext", "next"},
      {"\uFE00next", "next"},
      {"\u00AD", nullptr},
      {"%C2%AD", nullptr},
  });
  // Nontransitional: deviations are kept. Mapping: case, width, compatibility forms.
  expect_hosts({
      {"\u00DF", "xn--zca"},
      {"\u03C2", "xn--3xa"},
      {"xn--zca.\u00DF", "xn--zca.xn--zca"},
      {"xn--zca.xn--zca", "xn--zca.xn--zca"},
      {"\uFF38\uFF2E--ZCA", "xn--zca"},
      {"A.B.C", "a.b.c"},
  });
  // No STD3 rules: what a mapping makes of a symbol is judged by the host parser.
  expect_hosts({
      {"\u2260", "xn--1ch"},
      {"\u226E", "xn--gdh"},
      {"\u226F", "xn--hdh"},
      {"\u2474", "(1)"},
      {"www.lookout.net\u2A7480", nullptr},
      {"www\u00A0lookout.net", nullptr},
      {"\037lookout.net", nullptr},
  });
  // Disallowed code points, bad Punycode, and "xn--" labels that do not stand for a valid
  // label. The last rule of the list (an "xn--" label must not decode to one that starts with
  // "xn--" again) is newer than ICU 72; domain_to_ascii adds it.
  expect_hosts({
      {"\u1680lookout.net", nullptr},
      {"look\u06DDout.net", nullptr},
      {"\uFFFD", nullptr},
      {"xn--", nullptr},
      {"xn--.", nullptr},
      {"xn--.example.org", nullptr},
      {"xn--a", nullptr},
      {"xn--a.xn--zca", nullptr},
      {"xn--a.\u00DF", nullptr},
      {"xn--ls8h=", nullptr},
      {"xn--te\u0161la", nullptr},
      {"xn--abc-", nullptr},
      {"xn--cafe-yvc", nullptr},
      {"\u0301a", nullptr},
      {"xn--xn---jqa", nullptr},
  });
  // CheckBidi.
  expect_hosts({
      {"\u05D0\u05C7", "xn--vdbr"},
      {"\u05D0\u05EA", "xn--4db6c"},
      {"\u05D0\u05F3\u05EA", "xn--4db6c0a"},
      {"\u05D07\u05EA", "xn--7-zhc3f"},
      {"\u05D0\u0667\u05EA", "xn--4db6c6t"},
      {"a\u05D0Tz", nullptr},
      {"\u05D0T\u05EA", nullptr},
      {"a7\u0667z", nullptr},
      {"a7\u0667", nullptr},
      {"\u05D07\u0667\u05EA", nullptr},
      {"\u0667", nullptr},
  });
  // CheckJoiners.
  expect_hosts({
      {"\u0646\u200C\u06CC", "xn--ihb2yl06d"},
      {"\u0915\u094D\u200C\u0937", "xn--11b2ezcs70k"},
      {"a\u200Cb", nullptr},
      {"a\u200Db", nullptr},
      {"\u200D.example", nullptr},
      {"xn--1ug.example", nullptr},
  });
}

TEST(DomainToAscii, ErrorsNameTheDomainAndTheReason) {
  const struct {
    const char* domain;
    const char* message;
  } cases[] = {
      {"a\u200Cb",
       "invalid international domain name \"a\u200Cb\": a zero-width joiner stands "
       "out of its context"},
      {"xn--ls8h=",
       "invalid international domain name \"xn--ls8h=\": an \"xn--\" label is not "
       "valid Punycode"},
      {"\u1680x",
       "invalid international domain name \"\u1680x\": it holds a code point that "
       "domains may not hold"},
      {"a\u05D0",
       "invalid international domain name \"a\u05D0\": a label breaks the rules for "
       "right-to-left text"},
      {"\u00AD", "domain name is empty"},
      {"", "domain name is empty"},
  };
  for (const auto& c : cases) {
    const auto ascii = domain_to_ascii(c.domain);
    ASSERT_FALSE(ascii.ok()) << c.domain;
    EXPECT_EQ(ascii.error().message, c.message);
  }
}

// Where Debian 12's ICU 72, whose data is Unicode 15.0's, answers otherwise than UTS #46 for a
// later Unicode. Each row holds ICU 72's answer too, which the test expects: once the library
// catches up the test fails, and the row moves to the table above.
TEST(DomainToAscii, KnownDifferencesOfIcu72) {
  const struct {
    const char* domain;
    const char* standard;
    const char* icu72;
    const char* reason;
  } cases[] = {
      {"\U0002EBF0", "xn--8g0n", nullptr,
       "U+2EBF0 opens CJK Unified Ideographs Extension I, new in Unicode 15.1; to ICU 72 it is "
       "unassigned, so disallowed"},
      {"\u1E9E", "xn--zca", "ss",
       "UTS #46 for Unicode 15.1 maps U+1E9E LATIN CAPITAL LETTER SHARP S to U+00DF, no longer "
       "to \"ss\""},
      {"stra\u1E9Ee", "xn--strae-oqa", "strasse", "as above"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host_of(c.domain), expected(c.icu72))
        << "domain \"" << c.domain << "\": UTS #46 gives " << shown(c.standard) << ", ICU 72 "
        << shown(c.icu72) << " (" << c.reason << ")";
  }
}

// The cases of web-platform-tests' url/resources/urltestdata.json whose hosts go through domain
// to ASCII, as of wpt commit 2a64dae4641fbd61bd4257df460e188f425b492e (the copy in the sources
// of the Rust url crate 2.3.1, Debian package librust-url-dev 2.3.1-1). Non-ASCII text is
// written as escapes.
TEST(ParseUrl, WebPlatformTestsHostCases) {
  const struct {
    const char* input;
    const char* base;  // nullptr: none (the data's "about:blank")
    const char* href;  // nullptr: the parse fails
  } cases[] = {
      {"http://GOO\u00A0\u3000goo.com", "http://other.com/", nullptr},
      {"http://GOO\u200B\u2060\uFEFFgoo.com", "http://other.com/", "http://googoo.com/"},
      {"http://www.foo\u3002bar.com", "http://other.com/", "http://www.foo.bar.com/"},
      {"http://\uFDD0zyx.com", "http://other.com/", nullptr},
      {"http://%ef%b7%90zyx.com", "http://other.com/", nullptr},
      {"https://\uFFFD", nullptr, nullptr},
      {"https://%EF%BF%BD", nullptr, nullptr},
      {"http://a.b.c.xn--pokxncvks", nullptr, nullptr},
      {"http://10.0.0.xn--pokxncvks", nullptr, nullptr},
      {"http://a.b.c.XN--pokxncvks", nullptr, nullptr},
      {"http://a.b.c.Xn--pokxncvks", nullptr, nullptr},
      {"http://10.0.0.XN--pokxncvks", nullptr, nullptr},
      {"http://10.0.0.xN--pokxncvks", nullptr, nullptr},
      {"http://\uFF27\uFF4F.com", "http://other.com/", "http://go.com/"},
      {"http://\uFF05\uFF14\uFF11.com", "http://other.com/", nullptr},
      {"http://%ef%bc%85%ef%bc%94%ef%bc%91.com", "http://other.com/", nullptr},
      {"http://\uFF05\uFF10\uFF10.com", "http://other.com/", nullptr},
      {"http://%ef%bc%85%ef%bc%90%ef%bc%90.com", "http://other.com/", nullptr},
      {"http://\u4F60\u597D\u4F60\u597D", "http://other.com/", "http://xn--6qqa088eba/"},
      {"https://fa\u00DF.ExAmPlE/", nullptr, "https://xn--fa-hia.example/"},
      {"sc://fa\u00DF.ExAmPlE/", nullptr, "sc://fa%C3%9F.ExAmPlE/"},
      {"http://\uFF10\uFF38\uFF43\uFF10\uFF0E\uFF10\uFF12\uFF15\uFF10\uFF0E\uFF10\uFF11",
       "http://other.com/", "http://192.168.0.1/"},
      {"http://./", nullptr, "http://./"},
      {"http://../", nullptr, "http://../"},
      {"ftp://example.com%80/", nullptr, nullptr},
      {"ftp://example.com%A0/", nullptr, nullptr},
      {"https://example.com%80/", nullptr, nullptr},
      {"https://example.com%A0/", nullptr, nullptr},
      {"ftp://%e2%98%83", nullptr, "ftp://xn--n3h/"},
      {"https://%e2%98%83", nullptr, "https://xn--n3h/"},
      {"file://a\u00ADb/p", nullptr, "file://ab/p"},
      {"file://a%C2%ADb/p", nullptr, "file://ab/p"},
      {"file://\u00AD/p", nullptr, nullptr},
      {"file://%C2%AD/p", nullptr, nullptr},
      {"file://xn--/p", nullptr, nullptr},
      {"http://\U0001F4A9.123/", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    std::optional<Url> base;
    if (c.base) base = parse_url(c.base).value();
    const auto url = parse_url(c.input, base ? &*base : nullptr);
    if (c.href) {
      ASSERT_TRUE(url.ok()) << c.input << ": " << url.error().message;
      EXPECT_EQ(url->href(), c.href) << c.input;
    } else {
      EXPECT_FALSE(url.ok()) << c.input << " parsed as " << url->href();
    }
  }
}

}  // namespace
}  // namespace capsule
