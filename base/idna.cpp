#include "base/idna.hpp"

#include <unicode/uidna.h>

#include <cstdint>

#include "base/fatal.hpp"
#include "base/text.hpp"

namespace capsule {

namespace {

// What ICU checks beyond the URL Standard's options: the hyphen rules (CheckHyphens is off)
// and the DNS lengths, empty labels among them (VerifyDnsLength is off).
constexpr std::uint32_t kUncheckedErrors =
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4 |
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

// ICU's processors are immutable and may be used from any thread.
const UIDNA* uts46() {
  static const UIDNA* const processor = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UIDNA* opened =
        uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE |
                            UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ,
                        &status);
    if (U_FAILURE(status)) {
      fatal(std::string("ICU has no UTS #46 processor: ") + u_errorName(status));
    }
    return opened;
  }();
  return processor;
}

using Conversion = int32_t (*)(const UIDNA*, const char*, int32_t, char*, int32_t, UIDNAInfo*,
                               UErrorCode*);

// One of ICU's UTF-8 conversions; `errors` gets the UTS #46 errors it found.
Result<std::string> convert(Conversion conversion, std::string_view input, std::uint32_t& errors) {
  std::string out(input.size() + 16, '\0');
  for (;;) {
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = conversion(uts46(), input.data(), static_cast<int32_t>(input.size()),
                                      out.data(), static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<std::size_t>(length));
      continue;
    }
    if (U_FAILURE(status)) return make_error(u_errorName(status));
    out.resize(static_cast<std::size_t>(length));
    errors = info.errors;
    return out;
  }
}

const char* reason(std::uint32_t errors) {
  if (errors & UIDNA_ERROR_DISALLOWED) return "it holds a code point that domains may not hold";
  if (errors & UIDNA_ERROR_PUNYCODE) return "an \"xn--\" label is not valid Punycode";
  if (errors & UIDNA_ERROR_INVALID_ACE_LABEL) {
    return "an \"xn--\" label does not stand for a valid label";
  }
  if (errors & UIDNA_ERROR_LEADING_COMBINING_MARK) return "a label starts with a combining mark";
  if (errors & UIDNA_ERROR_BIDI) return "a label breaks the rules for right-to-left text";
  if (errors & UIDNA_ERROR_CONTEXTJ) return "a zero-width joiner stands out of its context";
  return "it is not a valid domain";
}

Error invalid(std::string_view domain, std::string_view why) {
  return make_error("invalid international domain name \"" + std::string(domain) +
                    "\": " + std::string(why));
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool has_ace_prefix(std::string_view label) {
  return label.size() >= 4 && ascii_lowercase(label.substr(0, 4)) == "xn--";
}

// Calls `visit` with each label of the domain until it returns true; whether one did.
template <class Visit>
bool any_label(std::string_view domain, const Visit& visit) {
  for (std::size_t start = 0;;) {
    const std::size_t dot = domain.find('.', start);
    if (visit(domain.substr(start, dot - start))) return true;
    if (dot == std::string_view::npos) return false;
    start = dot + 1;
  }
}

// Without CheckHyphens, UTS #46 refuses an "xn--" label that decodes to one starting with
// "xn--" again; ICU 72 predates the rule and reports such a label only as a hyphen error.
bool decodes_to_ace_prefix(std::string_view label) {
  std::uint32_t errors = 0;
  const auto decoded = convert(uidna_labelToUnicodeUTF8, label, errors);
  return decoded.ok() && has_ace_prefix(decoded.value());
}

}  // namespace

Result<std::string> domain_to_ascii(std::string_view domain) {
  // UTS #46 leaves such a domain as it is, but for case.
  if (is_ascii(domain) && !any_label(domain, has_ace_prefix)) {
    if (domain.empty()) return make_error("domain name is empty");
    return ascii_lowercase(domain);
  }
  std::uint32_t errors = 0;
  auto ascii = convert(uidna_nameToASCII_UTF8, domain, errors);
  if (!ascii.ok()) return invalid(domain, ascii.error().message);
  if (errors & ~kUncheckedErrors) return invalid(domain, reason(errors & ~kUncheckedErrors));
  if (ascii->empty()) return make_error("domain name is empty");
  if (any_label(*ascii, [](std::string_view label) {
        return has_ace_prefix(label) && decodes_to_ace_prefix(label);
      })) {
    return invalid(domain, "an \"xn--\" label stands for a label that starts with \"xn--\"");
  }
  return ascii;
}

}  // namespace capsule
