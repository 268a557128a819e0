#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace capsule {

// A shell-style pattern for labels, compiled once. "*" matches any run of characters (none
// included), "?" exactly one, "[abc]", "[a-z]" one of a set, "[!x]" or "[^x]" one character
// outside it; "\" takes the next character literally. Characters are UTF-8 code points.
class Glob {
 public:
  static Result<Glob> compile(std::string_view pattern);

  bool matches(std::string_view text) const;
  const std::string& pattern() const { return pattern_; }

 private:
  struct Range {
    char32_t first;
    char32_t last;
  };
  struct Token {
    enum class Kind { literal, any_one, any_run, set } kind;
    char32_t literal = 0;
    bool negated = false;
    std::vector<Range> ranges{};

    bool matches_one(char32_t c) const;
  };

  Glob(std::string pattern, std::vector<Token> tokens)
      : pattern_(std::move(pattern)), tokens_(std::move(tokens)) {}

  std::string pattern_;
  std::vector<Token> tokens_;
};

}  // namespace capsule
