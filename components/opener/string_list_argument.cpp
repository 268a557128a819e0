/*
 * Reads a JSON array into a vector of strings in element order; the first element that read_string
 * rejects ends the whole read with its error, and an empty array gives an empty list.
 */
#include "components/opener/string_list_argument.hpp"

#include "plugin_api/json_value.hpp"

namespace capsule::plugin_api {

template <>
Result<std::vector<std::string>> read_argument(JsonView value) {
  if (value.type() != JsonView::Type::array) return json_value::invalid_type(value, "a sequence");
  std::vector<std::string> texts;
  for (const JsonView element : value.elements()) {
    auto text = json_value::read_string(element);
    if (!text) return text.error();
    texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace capsule::plugin_api
