#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/url.hpp"

namespace capsule {

// The component texts of a URL pattern; an absent component matches anything. Protocol may
// end in ":", search may start with "?" and hash with "#", as in the URL Pattern Standard's
// URLPatternInit.
struct UrlPatternInit {
  std::optional<std::string> protocol{};
  std::optional<std::string> username{};
  std::optional<std::string> password{};
  std::optional<std::string> hostname{};
  std::optional<std::string> port{};
  std::optional<std::string> pathname{};
  std::optional<std::string> search{};
  std::optional<std::string> hash{};

  friend bool operator==(const UrlPatternInit&, const UrlPatternInit&) = default;
};

// A URL's components in their serialised form, as a pattern sees them.
struct UrlComponents {
  std::string protocol;  // the scheme, without ":"
  std::string username;
  std::string password;
  std::string hostname;
  std::string port;  // empty for the scheme's default port
  std::string pathname;
  std::string search;  // the query, without "?"
  std::string hash;    // the fragment, without "#"

  static UrlComponents of(const Url& url);
};

// Splits a constructor string such as "https://*.example.com/*" into component patterns the
// way the URL Pattern Standard's constructor string parser does.
Result<UrlPatternInit> parse_url_pattern_constructor_string(std::string_view input);

// A pattern of the WHATWG URL Pattern Standard, without base URLs or case folding. Pattern
// strings have fixed text, "*" (any run of characters), named groups ":name" (one or more
// characters up to the component's delimiter: "/" in pathnames, "." in hostnames), groups
// "{...}", the modifiers "?", "*" and "+", and "\" escapes. Regular-expression groups are
// refused, except "(.*)" and the exact text of the segment wildcard (such as "([^\/]+?)"),
// which mean "*" and a named group. Fixed text is canonicalised as the standard does, except
// that hostnames must be ASCII and dotted numbers in them are not read as IPv4 addresses.
//
// Matching simulates an automaton, so it takes time linear in the length of the URL.
class UrlPattern {
 public:
  static Result<UrlPattern> parse(std::string_view constructor_string);
  static Result<UrlPattern> from_init(const UrlPatternInit& init);

  bool matches(const UrlComponents& url) const;
  bool matches(const Url& url) const;

 private:
  // A Thompson automaton over bytes. Pattern classes never split a UTF-8 sequence in a way
  // that changes the outcome: the delimiters are ASCII and every match spans the whole text.
  struct State {
    enum class Kind { byte, not_byte, any, split, accept } kind;
    char byte = 0;
    int next = -1;
    int alternative = -1;  // split only
  };
  struct Component {
    std::vector<State> states;
    int start = 0;

    bool matches(std::string_view text) const;
  };
  friend class UrlPatternCompiler;

  UrlPattern() = default;

  std::array<Component, 8> components_;
};

}  // namespace capsule
