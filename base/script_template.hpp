#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace capsule {

struct TemplateValue {
  std::string_view name;
  std::string_view value;
};

// Replaces each placeholder "__TEMPLATE_<name>__" of a page script or page by its value, in
// one pass (values are not searched for placeholders). In a script, placeholders stand where an
// expression goes, so the values are JavaScript expressions; in markup, they are markup. A
// placeholder without a value, or a value without a placeholder, is a fault of the build and
// fatal.
std::string fill_template(std::string_view source, std::initializer_list<TemplateValue> values);

// Appends the line that names the script in the page's error reports.
std::string with_source_url(std::string_view script, std::string_view name);

}  // namespace capsule
