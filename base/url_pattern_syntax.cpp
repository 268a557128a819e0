/*
 * Turns pattern text into structured data in two ways, both fed by one tokenizer. For a single
 * component, the tokens are grouped into parts: literal text gathers in a buffer that is encoded
 * and emitted before the next matching part, which keeps the parts in input order. For a whole URL
 * pattern, a state machine walks the tokens and cuts the raw input into component strings, which
 * are still patterns. Both parsers rely on the token list closing with an `end` token, and both
 * move their result out, so an object is good for one run.
 */
#include "base/url_pattern_syntax.hpp"

#include <algorithm>
#include <optional>
#include <set>

#include <fmt/format.h>

namespace capsule::url_pattern {

namespace {

enum class TokenType { open, close, regexp, name, character, escaped, modifier, asterisk, end,
                       invalid };

// `value` leaves out the syntax around it: `:id` holds `id`, `(.*)` holds `.*` and `\+` holds `+`.
// `index` still points at the `:`, `(` or backslash.
struct Token {
  TokenType type;
  std::size_t index;  // where the token starts in the input
  std::string value;
};

// Strict stops at the first malformed token; lenient records it as `invalid` and goes on.
enum class Policy { strict, lenient };

// Takes the length from the lead byte, so 0xC3 gives 2, and a stray continuation byte counts as 1.
// The cap keeps a sequence cut short at the end of the text from running past it.
std::size_t code_point_length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size() - i);
}

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Non-ASCII bytes count as name characters: most non-ASCII letters are ID_Start, and the
// tables to tell the rest apart are not worth carrying for group names.
bool is_name_byte(char c, bool first) {
  return static_cast<unsigned char>(c) >= 0x80 || is_ascii_alpha(c) || c == '_' || c == '$' ||
         (!first && is_ascii_digit(c));
}

class Tokenizer {
 public:
  Tokenizer(std::string_view input, Policy policy) : input_(input), policy_(policy) {}

  Result<std::vector<Token>> run() {
    while (index_ < input_.size() && !failure_) step();
    if (failure_) return *failure_;
    // The closing token has an empty value and the input's length as its index, so the last
    // component can be measured like the others.
    add(TokenType::end, index_, index_);
    return std::move(tokens_);
  }

 private:
  void add(TokenType type, std::size_t next, std::size_t value_start) {
    add(type, next, value_start, next - value_start);
  }
  void add(TokenType type, std::size_t next, std::size_t value_start, std::size_t length) {
    // `index_` is still the token's start here; it may move to `next` only after the token is
    // stored.
    tokens_.push_back({type, index_, std::string(input_.substr(value_start, length))});
    index_ = next;
  }
  // In lenient mode `next` decides how much text the invalid token swallows; scanning resumes
  // right after it.
  void fail(std::size_t next, std::size_t value_start, std::string_view why) {
    if (policy_ == Policy::strict) {
      failure_ = make_error(fmt::format("{} at offset {}", why, index_));
      return;
    }
    add(TokenType::invalid, next, value_start);
  }

  void step() {
    const char c = input_[index_];
    const std::size_t next = index_ + code_point_length(input_, index_);
    switch (c) {
      case '*': return add(TokenType::asterisk, next, index_);
      case '+':
      case '?': return add(TokenType::modifier, next, index_);
      case '{': return add(TokenType::open, next, index_);
      case '}': return add(TokenType::close, next, index_);
      case '\\':
        // Without this check the next line would read the lead byte of an escaped character that
        // does not exist.
        if (next == input_.size()) return fail(next, index_, "pattern ends with an escape");
        return add(TokenType::escaped, next + code_point_length(input_, next), next);
      case ':': {
        // A digit cannot start a name, so in `host:8080` the `:` fails here. In lenient mode it
        // becomes an invalid token with the value `:`, which the constructor string parser still
        // accepts as a separator.
        std::size_t end = next;
        while (end < input_.size() && is_name_byte(input_[end], end == next)) ++end;
        if (end == next) return fail(next, index_, "missing group name after `:`");
        return add(TokenType::name, end, next);
      }
      case '(': return regexp(next);
      default: return add(TokenType::character, next, index_);
    }
  }

  // Scans to the parenthesis that balances the opening one. Each failure passes `start` as the
  // next position, so in lenient mode just the `(` becomes invalid and the text behind it is
  // tokenized afresh.
  void regexp(std::size_t start) {
    std::size_t position = start;
    int depth = 1;
    while (position < input_.size()) {
      const char c = input_[position];
      if (static_cast<unsigned char>(c) >= 0x80) return fail(start, index_, "non-ASCII regexp");
      if (position == start && c == '?') return fail(start, index_, "regexp starting with `?`");
      if (c == '\\') {
        if (position + 1 == input_.size()) return fail(start, index_, "unterminated regexp");
        if (static_cast<unsigned char>(input_[position + 1]) >= 0x80) {
          return fail(start, index_, "non-ASCII regexp");
        }
        // Steps over the backslash and its character together, so `\)` does not close the group
        // and `\(` does not open one.
        position += 2;
        continue;
      }
      // The decrement is part of the test: in `(a(?:b)c)` the first `)` takes the depth from 2 to
      // 1 and the scan goes on, the second reaches 0 and ends it.
      if (c == ')' && --depth == 0) {
        ++position;
        break;
      }
      if (c == '(') {
        ++depth;
        if (position + 1 == input_.size() || input_[position + 1] != '?') {
          return fail(start, index_, "capturing group inside a regexp");
        }
      }
      ++position;
    }
    if (depth != 0) return fail(start, index_, "unterminated regexp");
    // `position` is now one past the closing parenthesis: for `(ab)` at offset 0 it is 4 and
    // `start` is 1, so the length is 2.
    const std::size_t length = position - start - 1;
    if (length == 0) return fail(start, index_, "empty regexp");
    add(TokenType::regexp, position, start, length);
  }

  std::string_view input_;
  Policy policy_;
  std::size_t index_ = 0;
  std::vector<Token> tokens_;
  std::optional<Error> failure_;
};

Result<std::vector<Token>> tokenize(std::string_view input, Policy policy) {
  return Tokenizer(input, policy).run();
}

std::string escape_regexp(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view(".+*?^${}()[]|/\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// The text a hand-written group must equal to count as a segment wildcard; the delimiter `/` gives
// `[^\/]+?`.
std::string segment_wildcard_regexp(const Options& options) {
  return "[^" + escape_regexp(options.delimiter) + "]+?";
}

// Groups tokens into parts by trying token types in a fixed order. With the prefix `/`,
// `/users/:id` becomes the fixed text `/users` and a segment wildcard named `id` with the prefix
// `/`. Expects strict tokens, so invalid ones are not handled apart.
class PatternParser {
 public:
  PatternParser(std::vector<Token> tokens, const Options& options, Encoder encode)
      : tokens_(std::move(tokens)), options_(options), encode_(encode) {}

  Result<std::vector<Part>> run() {
    while (index_ < tokens_.size()) {
      const Token* char_token = try_consume(TokenType::character);
      const Token* name_token = try_consume(TokenType::name);
      const Token* wildcard_token = try_consume_regexp_or_wildcard(name_token);
      if (name_token || wildcard_token) {
        std::string prefix = char_token ? char_token->value : "";
        // Just the configured prefix character may belong to the group after it. With the prefix
        // `/`, the `a` in `a:id` is plain text and joins the buffer, so a modifier on the group
        // does not cover it.
        if (!prefix.empty() && prefix != options_.prefix) {
          pending_ += prefix;
          prefix.clear();
        }
        if (auto done = flush_pending(); !done) return done.error();
        const Token* modifier = try_consume_modifier();
        if (auto done = add_part(prefix, name_token, wildcard_token, "", modifier); !done) {
          return done.error();
        }
        continue;
      }
      // Escaped text is taken up here and not as a prefix, so the slash in `\/:id` stays fixed
      // text.
      const Token* fixed = char_token ? char_token : try_consume(TokenType::escaped);
      if (fixed) {
        pending_ += fixed->value;
        continue;
      }
      if (try_consume(TokenType::open)) {
        // A brace group holds text, at most one name or wildcard, then more text. A nested `{` is
        // not consumed by any of these steps and so ends in the error below.
        const std::string prefix = consume_text();
        const Token* group_name = try_consume(TokenType::name);
        const Token* group_wildcard = try_consume_regexp_or_wildcard(group_name);
        const std::string suffix = consume_text();
        if (!try_consume(TokenType::close)) return unexpected();
        const Token* modifier = try_consume_modifier();
        if (auto done = add_part(prefix, group_name, group_wildcard, suffix, modifier); !done) {
          return done.error();
        }
        continue;
      }
      // Whatever is left must be the end token; a stray `}` or a `+` after plain text is reported
      // as unexpected.
      if (auto done = flush_pending(); !done) return done.error();
      if (!try_consume(TokenType::end)) return unexpected();
    }
    return std::move(parts_);
  }

 private:
  // Moves on only when the type matches. The returned pointer stays valid because `tokens_` is not
  // changed during the run.
  const Token* try_consume(TokenType type) {
    if (tokens_[index_].type != type) return nullptr;
    return &tokens_[index_++];
  }
  const Token* try_consume_modifier() {
    const Token* token = try_consume(TokenType::modifier);
    return token ? token : try_consume(TokenType::asterisk);
  }
  // After a name an asterisk is left for the modifier step, so `:id*` repeats the group while a
  // lone `*` is a wildcard.
  const Token* try_consume_regexp_or_wildcard(const Token* name_token) {
    const Token* token = try_consume(TokenType::regexp);
    return token || name_token ? token : try_consume(TokenType::asterisk);
  }
  std::string consume_text() {
    std::string text;
    while (true) {
      const Token* token = try_consume(TokenType::character);
      if (!token) token = try_consume(TokenType::escaped);
      if (!token) return text;
      text += token->value;
    }
  }
  Error unexpected() const {
    const Token& token = tokens_[index_];
    if (token.type == TokenType::end) return make_error("unexpected end of pattern");
    return make_error(fmt::format("unexpected `{}` at offset {}", token.value, token.index));
  }

  Result<void> flush_pending() {
    if (pending_.empty()) return {};
    // The whole run of text is encoded in one call, so the encoder sees it unbroken and can judge
    // it as a unit.
    auto encoded = encode_(pending_);
    if (!encoded) return encoded.error();
    pending_.clear();
    parts_.push_back({PartType::fixed, Modifier::none, std::move(*encoded), "", ""});
    return {};
  }

  Result<void> add_part(const std::string& prefix, const Token* name_token,
                        const Token* wildcard_token, const std::string& suffix,
                        const Token* modifier_token) {
    Modifier modifier = Modifier::none;
    if (modifier_token) {
      modifier = modifier_token->value == "?"   ? Modifier::optional
                 : modifier_token->value == "*" ? Modifier::zero_or_more
                                                : Modifier::one_or_more;
    }
    // Braces without a group or modifier add nothing, so their text joins the buffer: `a{b}c` ends
    // up as one fixed part, `abc`.
    if (!name_token && !wildcard_token && modifier == Modifier::none) {
      pending_ += prefix;
      return {};
    }
    if (auto done = flush_pending(); !done) return done;
    if (!name_token && !wildcard_token) {
      // `{}?` has nothing to repeat or leave out and yields no part.
      if (prefix.empty()) return {};
      auto encoded = encode_(prefix);
      if (!encoded) return encoded.error();
      parts_.push_back({PartType::fixed, modifier, std::move(*encoded), "", ""});
      return {};
    }
    // A name without a regexp keeps this type. `*` and `(.*)` become full wildcards, and a regexp
    // is otherwise accepted only if it equals the segment wildcard's own text.
    PartType type = PartType::segment_wildcard;
    if (wildcard_token && wildcard_token->type == TokenType::asterisk) {
      type = PartType::full_wildcard;
    } else if (wildcard_token) {
      if (wildcard_token->value == ".*") {
        type = PartType::full_wildcard;
      } else if (wildcard_token->value != segment_wildcard_regexp(options_)) {
        return make_error(fmt::format("regexp group `({})` is not supported", wildcard_token->value));
      }
    }
    const std::string name =
        name_token ? name_token->value : std::to_string(next_numeric_name_++);
    if (!names_.insert(name).second) return make_error(fmt::format("duplicate group `{}`", name));
    auto encoded_prefix = encode_(prefix);
    if (!encoded_prefix) return encoded_prefix.error();
    auto encoded_suffix = encode_(suffix);
    if (!encoded_suffix) return encoded_suffix.error();
    parts_.push_back({type, modifier, "", std::move(*encoded_prefix), std::move(*encoded_suffix)});
    return {};
  }

  std::vector<Token> tokens_;
  // Copies the struct but not the characters its string views refer to, which must outlive the
  // parser.
  Options options_;
  Encoder encode_;
  std::size_t index_ = 0;
  std::string pending_;
  std::vector<Part> parts_;
  std::set<std::string> names_;
  unsigned next_numeric_name_ = 0;
};

}  // namespace

Result<std::vector<Part>> parse_pattern_string(std::string_view input, const Options& options,
                                               Encoder encode) {
  auto tokens = tokenize(input, Policy::strict);
  if (!tokens) return tokens.error();
  return PatternParser(std::move(*tokens), options, encode).run();
}

namespace {

// Finds component borders by walking the tokens, at times twice: it scans ahead for a deciding
// character such as `:` or `@`, then rewinds and reads the same tokens in the state that character
// implies.
class ConstructorStringParser {
 public:
  ConstructorStringParser(std::string_view input, std::vector<Token> tokens,
                          const SpecialSchemeTest& is_special)
      : input_(input), tokens_(std::move(tokens)), is_special_(is_special) {}

  Result<UrlPatternInit> run() {
    while (index_ < tokens_.size()) {
      // One token forward is the default. `rewind` and `change_state` set the step to 0 because
      // they place `index_` themselves, and the token there must still be examined.
      increment_ = 1;
      if (tokens_[index_].type == TokenType::end) {
        // No `:` turned up, so the input is relative. It is read again from the start as a hash, a
        // search or a pathname, depending on its first token.
        if (state_ == State::init) {
          rewind();
          if (is_hash_prefix()) {
            change_state(State::hash, 1);
          } else if (is_search_prefix()) {
            change_state(State::search, 1);
          } else {
            change_state(State::pathname, 0);
          }
          index_ += increment_;
          continue;
        }
        if (state_ == State::authority) {
          rewind_and_set(State::hostname);
          index_ += increment_;
          continue;
        }
        change_state(State::done, 0);
        break;
      }
      // Tokens inside braces are passed over, so a `/` or `#` in there does not end a component.
      if (group_depth_ > 0) {
        if (tokens_[index_].type == TokenType::close) {
          --group_depth_;
        } else {
          index_ += increment_;
          continue;
        }
      }
      if (tokens_[index_].type == TokenType::open) {
        ++group_depth_;
        index_ += increment_;
        continue;
      }
      if (auto done = dispatch(); !done) return done.error();
      index_ += increment_;
    }
    // A host without a port gets an empty port instead of an unset one. This includes the empty
    // host that `change_state` fills in.
    if (result_.hostname && !result_.port) result_.port = "";
    return std::move(result_);
  }

 private:
  // In the order of a URL, so that ranges of states can be compared.
  enum class State { init, protocol, authority, username, password, hostname, port, pathname,
                     search, hash, done };

  Result<void> dispatch() {
    switch (state_) {
      case State::init:
        if (is_char(index_, ":")) rewind_and_set(State::protocol);
        break;
      case State::protocol:
        if (is_char(index_, ":")) {
          // Must run before the state changes, while the component text is still the protocol
          // pattern. The answer also decides the default pathname later on.
          auto special = is_special_(component_text());
          if (!special) return special.error();
          protocol_is_special_ = *special;
          if (is_char(index_ + 1, "/") && is_char(index_ + 2, "/")) {
            // Skips `:`, `/` and `/`, so the authority starts right behind them.
            change_state(State::authority, 3);
          } else {
            change_state(protocol_is_special_ ? State::authority : State::pathname, 1);
          }
        }
        break;
      case State::authority:
        if (is_char(index_, "@")) {
          rewind_and_set(State::username);
        } else if (is_char(index_, "/") || is_search_prefix() || is_hash_prefix()) {
          rewind_and_set(State::hostname);
        }
        break;
      case State::username:
        if (is_char(index_, ":")) {
          change_state(State::password, 1);
        } else if (is_char(index_, "@")) {
          change_state(State::hostname, 1);
        }
        break;
      case State::password:
        if (is_char(index_, "@")) change_state(State::hostname, 1);
        break;
      case State::hostname:
        // Colons inside brackets belong to the address: in `[::1]:8080` only the last one leads to
        // the port.
        if (is_char(index_, "[")) {
          ++ipv6_depth_;
        } else if (is_char(index_, "]")) {
          --ipv6_depth_;
        } else if (is_char(index_, ":") && ipv6_depth_ == 0) {
          change_state(State::port, 1);
        } else {
          leave_for_path_search_or_hash();
        }
        break;
      case State::port: leave_for_path_search_or_hash(); break;
      case State::pathname:
        if (is_search_prefix()) {
          change_state(State::search, 1);
        } else if (is_hash_prefix()) {
          change_state(State::hash, 1);
        }
        break;
      case State::search:
        if (is_hash_prefix()) change_state(State::hash, 1);
        break;
      case State::hash:
      case State::done: break;
    }
    return {};
  }

  void leave_for_path_search_or_hash() {
    if (is_char(index_, "/")) {
      // The slash is part of the pathname and is kept, whereas `?` and `#` are separators and are
      // skipped.
      change_state(State::pathname, 0);
    } else if (is_search_prefix()) {
      change_state(State::search, 1);
    } else if (is_hash_prefix()) {
      change_state(State::hash, 1);
    }
  }

  // Lets the look-ahead for `//` run past the list: it then gets the end token, which matches no
  // character.
  const Token& token(std::size_t index) const {
    return index < tokens_.size() ? tokens_[index] : tokens_.back();
  }
  bool is_char(std::size_t index, std::string_view value) const {
    const Token& t = token(index);
    return t.value == value && (t.type == TokenType::character || t.type == TokenType::escaped ||
                                t.type == TokenType::invalid);
  }
  bool is_hash_prefix() const { return is_char(index_, "#"); }
  // A "?" right after a group, a name or a wildcard is that part's modifier.
  bool is_search_prefix() const {
    // An escaped `\?` counts even behind a group, so `/:id\?q=1` splits into `/:id` and `q=1`.
    if (is_char(index_, "?")) return true;
    if (tokens_[index_].value != "?") return false;
    if (index_ == 0) return true;
    const TokenType previous = tokens_[index_ - 1].type;
    return previous != TokenType::name && previous != TokenType::regexp &&
           previous != TokenType::close && previous != TokenType::asterisk;
  }

  // Cuts from the raw input, not from token values, so escapes, colons and braces survive for the
  // component's own parse. The current token is left out.
  std::string component_text() const {
    const std::size_t start = token(component_start_).index;
    return std::string(input_.substr(start, tokens_[index_].index - start));
  }

  std::optional<std::string>* field(State state) {
    switch (state) {
      case State::protocol: return &result_.protocol;
      case State::username: return &result_.username;
      case State::password: return &result_.password;
      case State::hostname: return &result_.hostname;
      case State::port: return &result_.port;
      case State::pathname: return &result_.pathname;
      case State::search: return &result_.search;
      case State::hash: return &result_.hash;
      case State::init:
      case State::authority:
      case State::done: break;
    }
    return nullptr;
  }

  // Closes the current component and opens the next one `skip` tokens on. The text has to be
  // stored first, as it depends on the old state and index.
  void change_state(State next, std::size_t skip) {
    if (auto* target = field(state_)) *target = component_text();
    if (state_ != State::init && next != State::done) {
      const auto between = [](State s, State first, State last) { return s >= first && s <= last; };
      if (between(state_, State::protocol, State::password) &&
          between(next, State::port, State::hash) && !result_.hostname) {
        result_.hostname = "";
      }
      if (between(state_, State::protocol, State::port) &&
          between(next, State::search, State::hash) && !result_.pathname) {
        result_.pathname = protocol_is_special_ ? "/" : "";
      }
      if (between(state_, State::protocol, State::pathname) && next == State::hash &&
          !result_.search) {
        result_.search = "";
      }
    }
    state_ = next;
    index_ += skip;
    component_start_ = index_;
    increment_ = 0;
  }

  void rewind() {
    index_ = component_start_;
    increment_ = 0;
  }
  // Keeps `component_start_`, so the new state covers the text already scanned; `change_state`
  // would store it and start behind it.
  void rewind_and_set(State next) {
    rewind();
    state_ = next;
  }

  std::string_view input_;
  std::vector<Token> tokens_;
  // Held by reference, so the callable must outlive the parser.
  const SpecialSchemeTest& is_special_;
  UrlPatternInit result_;
  State state_ = State::init;
  std::size_t index_ = 0;
  std::size_t increment_ = 1;
  std::size_t component_start_ = 0;
  int group_depth_ = 0;
  int ipv6_depth_ = 0;
  bool protocol_is_special_ = false;
};

}  // namespace

Result<UrlPatternInit> parse_constructor_string(std::string_view input,
                                                const SpecialSchemeTest& is_special) {
  auto tokens = tokenize(input, Policy::lenient);
  if (!tokens) return tokens.error();
  return ConstructorStringParser(input, std::move(*tokens), is_special).run();
}

}  // namespace capsule::url_pattern
