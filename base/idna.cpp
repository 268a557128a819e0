#include "base/idna.hpp"

#include <idn2.h>

#include <memory>

#include "base/text.hpp"

namespace capsule {

namespace {

struct Idn2Free {
  void operator()(char* text) const { idn2_free(text); }
};

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

Result<std::string> idn2_to_ascii(const std::string& domain) {
  char* raw = nullptr;
  const int rc = idn2_to_ascii_8z(domain.c_str(), &raw, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT);
  const std::unique_ptr<char, Idn2Free> output(raw);
  if (rc != IDN2_OK) {
    return make_error("invalid international domain name \"" + domain + "\": " + idn2_strerror(rc));
  }
  return std::string(output.get());
}

// ASCII labels never reach libidn2 unchecked: it applies IDNA2008's hyphen rules, which the URL
// Standard leaves out. Lower-casing is all they need, except that an "xn--" label must be
// Punycode for a valid label, which holds exactly when libidn2 encodes it back to itself.
Result<std::string> ascii_label_to_ascii(std::string_view label) {
  std::string lower = ascii_lowercase(label);
  if (!lower.starts_with("xn--")) return lower;
  const auto encoded = idn2_to_ascii(lower);
  if (!encoded.ok() || encoded.value() != lower) {
    return make_error("invalid Punycode label \"" + lower + "\" in domain name");
  }
  return lower;
}

// The label separators of UTS #46: full stop and the three that it maps to full stop.
std::size_t separator_length(std::string_view text, std::size_t at) {
  if (text[at] == '.') return 1;
  if (static_cast<unsigned char>(text[at]) < 0x80) return 0;
  const std::string_view rest = text.substr(at);
  for (const std::string_view dot : {"\u3002", "\uFF0E", "\uFF61"}) {
    if (rest.starts_with(dot)) return dot.size();
  }
  return 0;
}

Result<std::string> labels_to_ascii(std::string_view domain) {
  std::string output;
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    const std::size_t separator = i < domain.size() ? separator_length(domain, i) : 0;
    if (i < domain.size() && separator == 0) continue;
    const std::string_view label = domain.substr(start, i - start);
    auto ascii = is_ascii(label) ? ascii_label_to_ascii(label) : idn2_to_ascii(std::string(label));
    if (!ascii.ok()) return ascii;
    output += ascii.value();
    if (i >= domain.size()) return output;
    output += '.';
    i += separator - 1;
    start = i + 1;
  }
}

}  // namespace

Result<std::string> domain_to_ascii(std::string_view domain) {
  if (domain.find('\0') != std::string_view::npos) {
    return make_error("domain name contains U+0000");
  }
  Result<std::string> result = is_ascii(domain) ? labels_to_ascii(domain)
                                                : idn2_to_ascii(std::string(domain));
  // libidn2 refuses a whole domain for an ASCII label with hyphens or for its total length,
  // both of which the standard accepts; the label-by-label pass decides then.
  if (!result.ok() && !is_ascii(domain)) result = labels_to_ascii(domain);
  if (result.ok() && result.value().empty()) return make_error("domain name is empty");
  return result;
}

}  // namespace capsule
