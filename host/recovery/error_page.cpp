/*
 * Builds the complete HTML page shown when the application's page cannot be. The problem and
 * language pick a text from one of two constant tables, the product name is put into it, and the
 * escaped pieces fill the embedded template together with its style and script.
 */
#include "host/recovery/error_page.hpp"

#include <array>

#include "error_page_css.hpp"
#include "error_page_html.hpp"
#include "error_page_js.hpp"
#include "plugin_api/script_template.hpp"

namespace capsule::host {

namespace {

// A new problem needs an entry in both tables at the same position. std::array accepts too few
// entries without complaint, so a forgotten one would not stop the build.
constexpr std::size_t kProblems = 5;

// By problem, in the order of PageProblem.
constexpr std::array<ErrorPageText, kProblems> kEnglish = {{
    {"You are offline",
     "This computer is not connected to a network. {product} tries again as soon as the "
     "connection is back.",
     "Retry"},
    {"The service cannot be reached",
     "{product} could not connect to its service, which may be down for a moment. It keeps "
     "trying again by itself.",
     "Retry"},
    {"There is a problem with the service's certificate",
     "The connection is not secure: the certificate the service offered is not valid, so "
     "{product} did not open the page. Check this computer's date and time, or try again later.",
     "Retry"},
    {"The service took too long to answer",
     "The service did not answer in time. {product} keeps trying again by itself.", "Retry"},
    {"The page stopped working",
     "The page ended unexpectedly several times in a row. Reload it when you are ready.", "Reload"},
}};

// Same order as kEnglish, since one index serves both tables.
constexpr std::array<ErrorPageText, kProblems> kChinese = {{
    {"网络未连接", "这台电脑没有连接网络。网络恢复后，{product}会立即重试。", "重试"},
    {"无法连接到服务", "{product}暂时无法连接到服务，服务可能正在维护。它会自动重试。", "重试"},
    {"服务的安全证书有问题",
     "连接不安全：服务提供的证书无效，{product}没有打开页面。请检查电脑的日期和时间，或稍后再试。",
     "重试"},
    {"服务响应超时", "服务长时间没有响应。{product}会自动重试。", "重试"},
    {"页面停止运行", "页面接连多次意外终止。准备好后可以重新加载。", "重新加载"},
}};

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

// Replaces the first placeholder only, which is enough while no text in the tables has more than
// one. Text without one comes back unchanged.
std::string with_product(std::string_view text, std::string_view product) {
  constexpr std::string_view kPlaceholder = "{product}";
  std::string filled(text);
  if (const std::size_t at = filled.find(kPlaceholder); at != std::string::npos) {
    filled.replace(at, kPlaceholder.size(), product);
  }
  return filled;
}

}  // namespace

// The problem's numeric value is the index and is not checked, so the values must run from 0 to
// kProblems - 1. Any language but Chinese gets English. The reference points into a constant table
// and stays valid.
const ErrorPageText& error_page_text(PageProblem problem, PageLanguage language) {
  const auto& table = language == PageLanguage::chinese ? kChinese : kEnglish;
  return table[static_cast<std::size_t>(problem)];
}

std::string error_page(PageProblem problem, PageLanguage language, std::string_view product) {
  const ErrorPageText& text = error_page_text(problem, language);
  const std::string product_html = escape_html(product);
  const std::string heading = escape_html(text.heading);
  // The plain product name goes in before escaping, so it is escaped once: "A&B" becomes
  // "A&amp;B". Using product_html here would give "A&amp;amp;B".
  const std::string detail = escape_html(with_product(text.detail, product));
  const std::string action = escape_html(text.action);
  const std::string script =
      bridge::with_source_url(embedded::error_page_js, "host/recovery/error_page.js");
  // Style and script are passed unescaped because they are code; escaping would change their
  // quotes and operators.
  return bridge::fill_template(embedded::error_page_html,
                               {{"lang", language == PageLanguage::chinese ? "zh-CN" : "en"},
                                {"product", product_html},
                                {"heading", heading},
                                {"detail", detail},
                                {"action", action},
                                {"style", embedded::error_page_css},
                                {"script", script}});
}

}  // namespace capsule::host
