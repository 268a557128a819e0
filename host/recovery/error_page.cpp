#include "host/recovery/error_page.hpp"

#include "error_page_css.hpp"
#include "error_page_html.hpp"
#include "error_page_js.hpp"
#include "base/fatal.hpp"
#include "plugin_api/script_template.hpp"

namespace capsule::host {

namespace {

using messages::Message;

// What the page says of a problem, in plain words; "{app}" stands for the product's name.
struct ProblemText {
  Message heading;
  Message detail;
  Message action;  // the button's label
};

ProblemText problem_text(PageProblem problem) {
  switch (problem) {
    case PageProblem::no_network:
      return {Message::no_network_heading, Message::no_network_detail, Message::error_page_retry};
    case PageProblem::unreachable:
      return {Message::unreachable_heading, Message::unreachable_detail,
              Message::error_page_retry};
    case PageProblem::certificate:
      return {Message::certificate_heading, Message::certificate_detail,
              Message::error_page_retry};
    case PageProblem::timed_out:
      return {Message::timed_out_heading, Message::timed_out_detail, Message::error_page_retry};
    case PageProblem::stopped_working:
      return {Message::stopped_working_heading, Message::stopped_working_detail,
              Message::error_page_reload};
  }
  fatal("not a page problem");
}

std::string escape_html(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string error_page(PageProblem problem, const messages::Catalogue& words,
                       std::string_view product) {
  const ProblemText text = problem_text(problem);
  const std::string script =
      bridge::with_source_url(embedded::error_page_js, "host/recovery/error_page.js");
  return bridge::fill_template(
      embedded::error_page_html,
      {{"lang", messages::language_tag(words.language())},
       {"product", escape_html(product)},
       {"heading", escape_html(words.text(text.heading))},
       {"detail", escape_html(words.text(text.detail, {{"app", product}}))},
       {"action", escape_html(words.text(text.action))},
       {"style", embedded::error_page_css},
       {"script", script}});
}

}  // namespace capsule::host
