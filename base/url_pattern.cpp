/*
 * Compiles each of the eight URL components of a pattern into its own small automaton and runs a
 * URL's components through them. A constructor string is first split into component texts, which
 * from_init normalises, compiles and stores in a fixed order. The protocol has to be compiled
 * first, because whether it accepts a special scheme decides how the pathname is read. Matching
 * then tracks the set of reachable states byte by byte, without backtracking, and all eight
 * components must accept.
 */
#include "base/url_pattern.hpp"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/url_pattern_canonical.hpp"
#include "base/url_pattern_syntax.hpp"

namespace capsule {

using namespace url_pattern;

namespace {

constexpr std::string_view kSpecialSchemes[] = {"ftp", "file", "http", "https", "ws", "wss"};

std::optional<std::string_view> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return "80";
  if (scheme == "https" || scheme == "wss") return "443";
  if (scheme == "ftp") return "21";
  return std::nullopt;
}

// Accepts the bracket bare, as the first character of a group or escaped, as in "[::1]", "{[::1]}"
// and "\[::1]".
bool is_ipv6_hostname_pattern(std::string_view text) {
  return text.size() >= 2 &&
         (text[0] == '[' || ((text[0] == '{' || text[0] == '\\') && text[1] == '['));
}

std::string strip_prefix(std::string text, char lead) {
  return !text.empty() && text.front() == lead ? text.substr(1) : text;
}

}  // namespace

// Builds one component's automaton from its parsed parts. States refer to each other by index in
// `states_`. The pieces capture `this`, so the compiler must stay in place and alive until the
// last piece has run; compile() keeps both within one call.
class UrlPatternCompiler {
 public:
  using State = UrlPattern::State;
  using Kind = State::Kind;
  // A piece of pattern, built back to front: given the state that follows it, it adds its own
  // states and returns the first one.
  using Piece = std::function<int(int next)>;

  static Result<UrlPattern::Component> compile(std::string_view name, std::string_view text,
                                               const Options& options, Encoder encode) {
    auto parts = parse_pattern_string(text, options, encode);
    if (!parts) {
      return make_error(
          fmt::format("invalid {} pattern `{}`: {}", name, text, parts.error().message));
    }
    UrlPatternCompiler compiler(options);
    std::vector<Piece> pieces;
    for (const Part& part : *parts) pieces.push_back(compiler.piece(part));
    UrlPattern::Component component;
    // The accept state is added first, since a piece needs to know its successor before it can add
    // its own states.
    component.start = sequence(pieces)(compiler.add({Kind::accept}));
    component.states = std::move(compiler.states_);
    return component;
  }

  // One accepted scheme is enough, so "*" and "http{s}?" both count as special.
  static bool matches_special_scheme(const UrlPattern::Component& protocol) {
    return std::any_of(std::begin(kSpecialSchemes), std::end(kSpecialSchemes),
                       [&](std::string_view scheme) { return protocol.matches(scheme); });
  }

 private:
  explicit UrlPatternCompiler(const Options& options) : options_(options) {}

  // Returns an index, which stays valid when the vector grows, unlike a pointer or reference.
  int add(State state) {
    states_.push_back(state);
    return static_cast<int>(states_.size()) - 1;
  }

  // Adds the last byte first: "ab" adds a state for "b" leading to `next`, then one for "a"
  // leading to that, and returns the latter. Empty text adds nothing and returns `next`.
  Piece literal(std::string text) {
    return [this, text](int next) {
      for (auto c = text.rbegin(); c != text.rend(); ++c) next = add({Kind::byte, *c, next});
      return next;
    };
  }
  Piece one(Kind kind, char byte = 0) {
    return [this, kind, byte](int next) { return add({kind, byte, next}); };
  }
  static Piece sequence(std::vector<Piece> pieces) {
    return [pieces](int next) {
      for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) next = (*piece)(next);
      return next;
    };
  }
  // The split leads either into the body or straight past it; both ways end at `next`.
  Piece optional(Piece body) {
    return [this, body](int next) { return add({Kind::split, 0, body(next), next}); };
  }
  Piece star(Piece body) {
    return [this, body](int next) {
      // The split is added before the body, so that the body can lead back to it, and its two
      // exits are filled in afterwards. Look it up by index again at that point, since adding the
      // body may have moved the vector's storage.
      const int loop = add({Kind::split});
      const int first = body(loop);
      states_[static_cast<std::size_t>(loop)].next = first;
      states_[static_cast<std::size_t>(loop)].alternative = next;
      return loop;
    };
  }
  // The body runs twice and so adds two separate sets of states, one mandatory and one in the
  // loop. Nesting therefore multiplies the number of states.
  Piece plus(Piece body) { return sequence({body, star(body)}); }

  Piece repeated(Piece body, Modifier modifier) {
    switch (modifier) {
      case Modifier::none: return body;
      case Modifier::optional: return optional(body);
      case Modifier::zero_or_more: return star(body);
      case Modifier::one_or_more: return plus(body);
    }
    return body;
  }

  Piece wildcard(PartType type) {
    if (type == PartType::full_wildcard) return star(one(Kind::any));
    // Without a delimiter a named group may take any byte, but unlike "*" it still needs at least
    // one.
    const Piece character = options_.delimiter.empty() ? one(Kind::any)
                                                       : one(Kind::not_byte, options_.delimiter[0]);
    return plus(character);
  }

  // The shapes of the standard's regular expression for each kind of part.
  Piece piece(const Part& part) {
    if (part.type == PartType::fixed) return repeated(literal(part.value), part.modifier);
    const Piece value = wildcard(part.type);
    if (part.prefix.empty() && part.suffix.empty()) return repeated(value, part.modifier);
    const Piece prefix = literal(part.prefix);
    const Piece suffix = literal(part.suffix);
    if (part.modifier == Modifier::none || part.modifier == Modifier::optional) {
      return repeated(sequence({prefix, value, suffix}), part.modifier);
    }
    // The suffix and prefix are repeated between values. With prefix "/" and an empty suffix this
    // accepts "/x" and "/x/y", but not "/x/" when the value can't be empty.
    const Piece list = sequence({prefix, value, star(sequence({suffix, prefix, value})), suffix});
    // Zero repetitions drop the prefix and suffix too, so the list is optional as a whole.
    return part.modifier == Modifier::zero_or_more ? optional(list) : list;
  }

  Options options_;
  std::vector<State> states_;
};

// Simulates all paths at once. `current` holds the states reachable after the bytes read so far,
// so the work per byte is bounded by the size of the automaton.
bool UrlPattern::Component::matches(std::string_view text) const {
  std::vector<int> current;
  std::vector<int> next;
  // Holds the last step at which each state was entered, which saves clearing it for every byte.
  // The initial value differs from step 0, so the start state isn't skipped.
  std::vector<std::size_t> seen(states.size(), std::string_view::npos);
  std::vector<int> stack;
  std::size_t step = 0;
  // Follows split states so that the list holds only states that read a byte or accept.
  auto enter = [&](std::vector<int>& list, int first) {
    stack.push_back(first);
    while (!stack.empty()) {
      const int s = stack.back();
      stack.pop_back();
      const auto index = static_cast<std::size_t>(s);
      // Keeps a state from being listed twice in one step and ends cycles of splits, which arise
      // when a starred body can match nothing.
      if (seen[index] == step) continue;
      seen[index] = step;
      const State& state = states[index];
      if (state.kind == State::Kind::split) {
        stack.push_back(state.alternative);
        stack.push_back(state.next);
      } else {
        list.push_back(s);
      }
    }
  };
  enter(current, start);
  for (const char c : text) {
    ++step;
    next.clear();
    for (const int s : current) {
      const State& state = states[static_cast<std::size_t>(s)];
      // An accept state takes no byte, so a match that ends before the text does is dropped here.
      const bool takes = (state.kind == State::Kind::byte && state.byte == c) ||
                         (state.kind == State::Kind::not_byte && state.byte != c) ||
                         state.kind == State::Kind::any;
      if (takes) enter(next, state.next);
    }
    current.swap(next);
    if (current.empty()) return false;
  }
  return std::any_of(current.begin(), current.end(), [&](int s) {
    return states[static_cast<std::size_t>(s)].kind == State::Kind::accept;
  });
}

// An absent host, port, query or fragment becomes "", so patterns can't tell it from an empty one.
// Segments "a" and "b" give "/a/b", while an opaque path is used without a leading slash.
UrlComponents UrlComponents::of(const Url& url) {
  UrlComponents components;
  components.protocol = url.scheme;
  components.username = url.username;
  components.password = url.password;
  components.hostname = url.host.value_or("");
  components.port = url.port ? std::to_string(*url.port) : "";
  if (url.opaque_path) {
    components.pathname = url.path.empty() ? "" : url.path.front();
  } else {
    for (const std::string& segment : url.path) components.pathname += "/" + segment;
  }
  components.search = url.query.value_or("");
  components.hash = url.fragment.value_or("");
  return components;
}

Result<UrlPatternInit> parse_url_pattern_constructor_string(std::string_view input) {
  if (!is_valid_utf8(input)) return make_error("URL pattern is not valid UTF-8");
  // Passed to the constructor string parser, which can ask whether the protocol text found so far
  // accepts a special scheme. Text that doesn't compile yields an error rather than false.
  const auto is_special = [](std::string_view protocol) -> Result<bool> {
    auto component =
        UrlPatternCompiler::compile("protocol", protocol, kDefaultOptions, canonical_protocol);
    if (!component) return component.error();
    return UrlPatternCompiler::matches_special_scheme(*component);
  };
  auto init = parse_constructor_string(input, is_special);
  if (!init) return make_error(fmt::format("URL pattern `{}`: {}", input, init.error().message));
  return init;
}

Result<UrlPattern> UrlPattern::parse(std::string_view constructor_string) {
  auto init = parse_url_pattern_constructor_string(constructor_string);
  if (!init) return init.error();
  if (!init->protocol) {
    return make_error(fmt::format(
        "URL pattern `{}` names no protocol; relative patterns are not supported",
        constructor_string));
  }
  return from_init(*init);
}

Result<UrlPattern> UrlPattern::from_init(const UrlPatternInit& init) {
  const auto given = [](const std::optional<std::string>& component) {
    return component.value_or("*");
  };
  std::string protocol = given(init.protocol);
  // The colon has to go before the port check and the compilation, as both expect the bare scheme.
  if (!protocol.empty() && protocol.back() == ':') protocol.pop_back();
  std::string port = given(init.port);
  // A Url leaves out its scheme's default port, so "https" with "443" must become an empty port to
  // match. Only a literal scheme name qualifies: "http{s}?" keeps its port, and a scheme without a
  // default equals no port text.
  if (default_port(protocol) == port) port.clear();
  const std::string hostname = given(init.hostname);
  // This order is shared by `rules`, `components_` and the texts in matches(); change them
  // together.
  const std::string texts[8] = {protocol, given(init.username), given(init.password), hostname,
                                port, given(init.pathname), strip_prefix(given(init.search), '?'),
                                strip_prefix(given(init.hash), '#')};
  for (const std::string& text : texts) {
    if (!is_valid_utf8(text)) return make_error("URL pattern is not valid UTF-8");
  }

  struct ComponentRule {
    std::string_view name;
    Options options;
    Encoder encode;
  };
  auto compile = [&](std::size_t i, const ComponentRule& rule) {
    return UrlPatternCompiler::compile(rule.name, texts[i], rule.options, rule.encode);
  };
  // A default component has no states although its start is 0, so all eight must be filled before
  // the pattern is returned for matching.
  UrlPattern pattern;
  auto protocol_component = compile(0, {"protocol", kDefaultOptions, canonical_protocol});
  if (!protocol_component) return protocol_component.error();
  pattern.components_[0] = std::move(*protocol_component);
  // Pathnames of special URLs are made of segments; other URLs have opaque paths.
  const bool special = UrlPatternCompiler::matches_special_scheme(pattern.components_[0]);
  // Slot 0 is only a placeholder that keeps the indexes aligned, as the protocol is already
  // compiled.
  const ComponentRule rules[8] = {
      {},
      {"username", kDefaultOptions, canonical_userinfo},
      {"password", kDefaultOptions, canonical_userinfo},
      {"hostname", kHostnameOptions,
       is_ipv6_hostname_pattern(hostname) ? canonical_ipv6_hostname : canonical_hostname},
      {"port", kDefaultOptions, canonical_port},
      special ? ComponentRule{"pathname", kPathnameOptions, canonical_pathname}
              : ComponentRule{"pathname", kDefaultOptions, canonical_opaque_pathname},
      {"search", kDefaultOptions, canonical_search},
      {"hash", kDefaultOptions, canonical_hash},
  };
  for (std::size_t i = 1; i < 8; ++i) {
    auto component = compile(i, rules[i]);
    if (!component) return component.error();
    pattern.components_[i] = std::move(*component);
  }
  return pattern;
}

bool UrlPattern::matches(const UrlComponents& url) const {
  // Same order as the texts compiled in from_init. The views borrow from `url` and are used only
  // during this call.
  const std::string_view texts[8] = {url.protocol, url.username, url.password, url.hostname,
                                     url.port,     url.pathname, url.search,   url.hash};
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i].matches(texts[i])) return false;
  }
  return true;
}

bool UrlPattern::matches(const Url& url) const { return matches(UrlComponents::of(url)); }

}  // namespace capsule
