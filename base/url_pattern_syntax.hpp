#pragma once

// The URL Pattern Standard's tokenizer and parsers, for base/url_pattern only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/url_pattern.hpp"

namespace capsule::url_pattern {

// Canonicalises the fixed text of one component.
using Encoder = Result<std::string> (*)(std::string_view);

enum class Modifier { none, optional, zero_or_more, one_or_more };
enum class PartType { fixed, segment_wildcard, full_wildcard };

struct Part {
  PartType type;
  Modifier modifier;
  std::string value;  // fixed text only
  std::string prefix;
  std::string suffix;
};

struct Options {
  std::string_view delimiter;
  std::string_view prefix;
};

inline constexpr Options kDefaultOptions{"", ""};
inline constexpr Options kHostnameOptions{".", ""};
inline constexpr Options kPathnameOptions{"/", "/"};

// Splits one component's pattern string into parts.
Result<std::vector<Part>> parse_pattern_string(std::string_view input, const Options& options,
                                               Encoder encode);

// Tells whether a protocol pattern matches one of the special schemes; the constructor string
// parser needs that to know whether an authority follows.
using SpecialSchemeTest = std::function<Result<bool>(std::string_view protocol_pattern)>;

Result<UrlPatternInit> parse_constructor_string(std::string_view input,
                                                const SpecialSchemeTest& is_special);

}  // namespace capsule::url_pattern
