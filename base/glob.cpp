/*
 * Compiles a shell-style pattern into tokens and matches text against them one code point at a
 * time. compile rejects malformed patterns, so matches can walk the tokens without any error path.
 * Both sides go through the same decoder, which keeps "?" and sets working on characters rather
 * than bytes.
 */
#include "base/glob.hpp"

#include <fmt/format.h>

#include "base/text.hpp"

namespace capsule {

namespace {

// Bytes that are not well-formed UTF-8 decode to lone surrogates, which no valid pattern
// character equals, so a broken label can only match wildcards.
std::u32string decode(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A continuation byte (0x80 to 0xBF) cannot start a character and gets length 0, the mark for
    // a broken byte.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length > 1 && (i + length > text.size() || !is_valid_utf8(text.substr(i, length)))) {
      length = 0;
    }
    if (length == 0) {
      // Only one byte is consumed, so decoding resumes at the next one: a stray 0xFF becomes
      // U+DCFF.
      out.push_back(0xDC00 + lead);
      ++i;
      continue;
    }
    // The shift strips the length bits from the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3 <<
    // 6) | 0x29 gives U+00E9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

}  // namespace

bool Glob::Token::matches_one(char32_t c) const {
  switch (kind) {
    case Kind::literal: return c == literal;
    case Kind::any_one: return true;
    // Runs are handled by Glob::matches itself, since they may take no character at all.
    case Kind::any_run: return false;
    case Kind::set: break;
  }
  bool inside = false;
  for (const Range& range : ranges) inside = inside || (c >= range.first && c <= range.last);
  return inside != negated;
}

Result<Glob> Glob::compile(std::string_view pattern) {
  if (!is_valid_utf8(pattern)) return make_error("glob pattern is not valid UTF-8");
  const std::u32string p = decode(pattern);
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < p.size()) {
    const char32_t c = p[i++];
    if (c == U'*') {
      // Runs of "*" are one wildcard; keeping them apart would only slow matching.
      if (tokens.empty() || tokens.back().kind != Token::Kind::any_run) {
        tokens.push_back({Token::Kind::any_run});
      }
    } else if (c == U'?') {
      tokens.push_back({Token::Kind::any_one});
    } else if (c == U'\\') {
      if (i == p.size()) {
        return make_error(fmt::format("glob pattern `{}` ends with an escape", pattern));
      }
      tokens.push_back({Token::Kind::literal, p[i++]});
    } else if (c == U'[') {
      Token set{Token::Kind::set};
      if (i < p.size() && (p[i] == U'!' || p[i] == U'^')) {
        set.negated = true;
        ++i;
      }
      // A "]" in this first position is a member, not the end: "[]a]" accepts "]" or "a".
      const std::size_t first_member = i;
      bool closed = false;
      while (i < p.size()) {
        if (p[i] == U']' && i > first_member) {
          closed = true;
          ++i;
          break;
        }
        char32_t first = p[i++];
        if (first == U'\\' && i < p.size()) first = p[i++];
        char32_t last = first;
        // A "-" just before "]" is an ordinary member, so "[a-]" accepts "a" or "-".
        if (i + 1 < p.size() && p[i] == U'-' && p[i + 1] != U']') {
          last = p[i + 1];
          i += 2;
          if (last == U'\\' && i < p.size()) last = p[i++];
          if (last < first) {
            return make_error(fmt::format("glob pattern `{}` has a reversed range", pattern));
          }
        }
        set.ranges.push_back({first, last});
      }
      if (!closed) {
        return make_error(fmt::format("glob pattern `{}` has an unclosed `[`", pattern));
      }
      tokens.push_back(std::move(set));
    } else {
      tokens.push_back({Token::Kind::literal, c});
    }
  }
  return Glob(std::string(pattern), std::move(tokens));
}

// Every token but "*" takes exactly one character, so backing up to the last "*" and letting
// it take one more character is enough: linear in the text for each "*".
bool Glob::matches(std::string_view text) const {
  const std::u32string t = decode(text);
  std::size_t ti = 0;
  std::size_t pi = 0;
  // The token count stands for "no star seen yet", as no token has that index.
  std::size_t star = tokens_.size();
  std::size_t star_text = 0;
  while (ti < t.size()) {
    if (pi < tokens_.size() && tokens_[pi].kind == Token::Kind::any_run) {
      star = pi++;
      star_text = ti;
    } else if (pi < tokens_.size() && tokens_[pi].matches_one(t[ti])) {
      ++pi;
      ++ti;
    } else if (star != tokens_.size()) {
      // Retries from just after the star, which now covers one character more. With "a*bc" on
      // "abbc", "c" fails at the second "b"; the star then takes the first "b" and the rest
      // matches.
      pi = star + 1;
      ti = ++star_text;
    } else {
      return false;
    }
  }
  while (pi < tokens_.size() && tokens_[pi].kind == Token::Kind::any_run) ++pi;
  // Tokens left over once the text ends must all have been stars: "a*" matches "a", but "ab" does
  // not.
  return pi == tokens_.size();
}

}  // namespace capsule
