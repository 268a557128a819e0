#pragma once

#include <string>
#include <string_view>

#include "host/recovery/page_language.hpp"

namespace capsule::host {

// Why the window shows the error page instead of the service.
enum class PageProblem { no_network, unreachable, certificate, timed_out, stopped_working };

// What the error page says, in plain words; `{product}` stands for the product's name.
struct ErrorPageText {
  std::string_view heading;
  std::string_view detail;
  std::string_view action;  // the button's label
};

const ErrorPageText& error_page_text(PageProblem problem, PageLanguage language);

// The whole page, named after `product`. Its button reloads the URL it is shown at.
std::string error_page(PageProblem problem, PageLanguage language, std::string_view product);

}  // namespace capsule::host
