/*
 * Fills named placeholders in one left-to-right pass and labels scripts with a sourceURL line.
 * Text between placeholders is copied unchanged, and a mismatch between placeholders and values
 * ends in fatal(), which throws.
 */
#include "base/script_template.hpp"

#include <algorithm>
#include <vector>

#include "base/fatal.hpp"

namespace capsule {

namespace {
constexpr std::string_view kOpen = "__TEMPLATE_";
constexpr std::string_view kClose = "__";
}  // namespace

std::string fill_template(std::string_view source, std::initializer_list<TemplateValue> values) {
  std::vector<bool> used(values.size(), false);
  std::string out;
  out.reserve(source.size());
  std::size_t at = 0;
  while (true) {
    const auto open = source.find(kOpen, at);
    if (open == std::string_view::npos) break;
    const auto name_start = open + kOpen.size();
    // The first "__" after the prefix ends the name, so a name cannot itself contain "__".
    const auto close = source.find(kClose, name_start);
    if (close == std::string_view::npos) fatal("unterminated placeholder in a page script");
    const auto name = source.substr(name_start, close - name_start);
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const TemplateValue& v) { return v.name == name; });
    if (found == values.end())
      fatal("page script placeholder without a value: " + std::string(name));
    // A placeholder may repeat, but a second value of the same name is never found, stays unmarked
    // and is fatal below.
    used[static_cast<std::size_t>(found - values.begin())] = true;
    out.append(source.substr(at, open - at));
    out.append(found->value);
    at = close + kClose.size();
  }
  out.append(source.substr(at));
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (!used[i]) {
      fatal("value without a placeholder in a page script: " + std::string(values.begin()[i].name));
    }
  }
  return out;
}

std::string with_source_url(std::string_view script, std::string_view name) {
  std::string out(script);
  // Without the line break, a script ending in a "//" comment would swallow the directive.
  if (!out.empty() && out.back() != '\n') out.push_back('\n');
  out.append("//# sourceURL=");
  out.append(name);
  out.push_back('\n');
  return out;
}

}  // namespace capsule
