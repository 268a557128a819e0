/*
 * Reads a version string into numbers and identifier lists, and writes it back. `parse_semver`
 * first cuts off the build metadata and the pre-release, then reads the three numbers, and only
 * then checks the two lists. The first problem found ends the parse with an error that names the
 * part at fault.
 */
#include "base/semver.hpp"

#include <fmt/format.h>

#include <charconv>

namespace capsule {

namespace {

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view s) {
  // An empty string does not count as digits, which makes `parse_number` refuse the empty parts of
  // "1..2".
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

Result<std::uint64_t> parse_number(std::string_view part, std::string_view what) {
  if (!all_digits(part))
    return make_error(fmt::format("invalid {} version number `{}`", what, part));
  // A single "0" is a valid number, while "01" is refused.
  if (part.size() > 1 && part[0] == '0') {
    return make_error(fmt::format("invalid leading zero in {} version number", what));
  }
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // `part` holds only digits here, so the failure left is overflow: 18446744073709551616 is one
  // more than fits.
  if (ec != std::errc{} || end != part.data() + part.size()) {
    return make_error(fmt::format("{} version number is too large", what));
  }
  return value;
}

Result<std::vector<std::string>> parse_identifiers(std::string_view text, bool numeric_rules,
                                                   std::string_view what) {
  std::vector<std::string> identifiers;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view id =
        text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // Catches "a..b" and a trailing dot, and also an empty `text`, as in "1.2.3-" or "1.2.3+".
    if (id.empty()) return make_error(fmt::format("empty identifier in {}", what));
    for (char c : id) {
      if (!is_identifier_char(c)) {
        return make_error(fmt::format("unexpected character `{}` in {}", c, what));
      }
    }
    // Applies to pre-release identifiers made of digits alone: "1.0.0-01" fails, while "1.0.0-0a"
    // and "1.0.0+01" pass.
    if (numeric_rules && all_digits(id) && id.size() > 1 && id[0] == '0') {
      return make_error(fmt::format("invalid leading zero in {} identifier", what));
    }
    identifiers.emplace_back(id);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return identifiers;
}

}  // namespace

std::string SemVer::to_string() const {
  std::string text = fmt::format("{}.{}.{}", major, minor, patch);
  auto join = [&](char lead, const std::vector<std::string>& ids) {
    // An empty list writes no lead character, since "1.2.3-" would not parse again.
    if (ids.empty()) return;
    text += lead;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (i > 0) text += '.';
      text += ids[i];
    }
  };
  join('-', pre_release);
  join('+', build);
  return text;
}

Result<SemVer> parse_semver(std::string_view text) {
  if (text.empty()) return make_error("empty string, expected a semver version");
  SemVer version;
  std::string_view core = text;
  std::string_view pre;
  std::string_view build;
  bool has_pre = false;
  bool has_build = false;
  // The '+' has to be found before the '-', because build metadata may hold dashes: "1.0.0+a-b"
  // has the build "a-b" and no pre-release.
  if (auto plus = core.find('+'); plus != std::string_view::npos) {
    build = core.substr(plus + 1);
    core = core.substr(0, plus);
    has_build = true;
  }
  // Only the first dash separates; "1.0.0-x-y" has the single pre-release identifier "x-y".
  if (auto dash = core.find('-'); dash != std::string_view::npos) {
    pre = core.substr(dash + 1);
    core = core.substr(0, dash);
    has_pre = true;
  }
  std::uint64_t* fields[] = {&version.major, &version.minor, &version.patch};
  const char* names[] = {"major", "minor", "patch"};
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = core.find('.', start);
    const bool last = i == 2;
    if (!last && dot == std::string_view::npos) {
      // The missing field is the one after the current: "1.2" stops at i = 1 and reports the patch
      // number. The index stays in range because the last round never gets here.
      return make_error(
          fmt::format("unexpected end of input while parsing {} version number", names[i + 1]));
    }
    if (last && dot != std::string_view::npos) {
      return make_error("unexpected character '.' after patch version number");
    }
    const std::string_view part = core.substr(start, last ? std::string_view::npos : dot - start);
    auto number = parse_number(part, names[i]);
    if (!number) return number.error();
    *fields[i] = *number;
    // In the last round `dot` is npos and this wraps to 0, but the loop ends before `start` is
    // used again.
    start = dot + 1;
  }
  // The flag, not the length of `pre`, tells "1.0.0-", which is an error, from "1.0.0".
  if (has_pre) {
    auto ids = parse_identifiers(pre, true, "pre-release");
    if (!ids) return ids.error();
    version.pre_release = std::move(*ids);
  }
  if (has_build) {
    auto ids = parse_identifiers(build, false, "build metadata");
    if (!ids) return ids.error();
    version.build = std::move(*ids);
  }
  return version;
}

}  // namespace capsule
