#include "host/recovery/error_page.hpp"

#include "base/fatal.hpp"
#include "base/script_template.hpp"
#include "error_page_css.hpp"
#include "error_page_html.hpp"
#include "error_page_js.hpp"

namespace capsule::host {

namespace {

using messages::Message;

// What the page says of a problem, in plain words; "{app}" stands for the product's name and
// "{site}" for the host of a site other than the service, which the site's texts name instead.
struct ProblemText {
  Message heading;
  Message detail;
  Message site_heading;
  Message site_detail;
  Message action;  // the button's label
};

ProblemText problem_text(PageProblem problem) {
  switch (problem) {
    case PageProblem::no_network:
      // Being offline is the computer's, whatever the site.
      return {Message::no_network_heading, Message::no_network_detail, Message::no_network_heading,
              Message::no_network_detail, Message::error_page_retry};
    case PageProblem::unreachable:
      return {Message::unreachable_heading, Message::unreachable_detail,
              Message::site_unreachable_heading, Message::site_unreachable_detail,
              Message::error_page_retry};
    case PageProblem::certificate:
      return {Message::certificate_heading, Message::certificate_detail,
              Message::site_certificate_heading, Message::site_certificate_detail,
              Message::error_page_retry};
    case PageProblem::timed_out:
      return {Message::timed_out_heading, Message::timed_out_detail,
              Message::site_timed_out_heading, Message::site_timed_out_detail,
              Message::error_page_retry};
    case PageProblem::stopped_working:
      return {Message::stopped_working_heading, Message::stopped_working_detail,
              Message::stopped_working_heading, Message::stopped_working_detail,
              Message::error_page_reload};
  }
  fatal("not a page problem");
}

// Works in one pass, so the "&" of an entity it has just written is not escaped again: "<" becomes
// "&lt;", not "&amp;lt;". Both kinds of quote are covered too, which makes the result fit for
// attribute values as well as text.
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
                       std::string_view product, const std::optional<std::string>& site,
                       std::optional<std::chrono::seconds> retry_in) {
  const ProblemText text = problem_text(problem);
  const std::string_view site_name = site ? std::string_view(*site) : std::string_view();
  const auto said = [&](Message message) {
    return escape_html(words.text(message, {{"app", product}, {"site", site_name}}));
  };
  const std::string seconds = retry_in ? std::to_string(retry_in->count()) : "";
  const std::string script =
      with_source_url(embedded::error_page_js, "host/recovery/error_page.js");
  return fill_template(
      embedded::error_page_html,
      {{"lang", messages::language_tag(words.language())},
       {"product", escape_html(product)},
       {"heading", said(site ? text.site_heading : text.heading)},
       {"detail", said(site ? text.site_detail : text.detail)},
       {"action", escape_html(words.text(text.action))},
       {"retry_in", seconds},
       // The page fills in the seconds as they go down; the first, before its script runs.
       {"countdown", escape_html(words.text(Message::error_page_retrying))},
       {"status",
        retry_in ? escape_html(words.text(Message::error_page_retrying, {{"seconds", seconds}}))
                 : ""},
       {"connecting", escape_html(words.text(Message::error_page_connecting))},
       {"style", embedded::error_page_css},
       {"script", script}});
}

}  // namespace capsule::host
