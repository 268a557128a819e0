/*
 * Checks how an HTTP request to the ipc scheme is read in two steps. parse_scheme_head takes the
 * command from the URL and the caller, key and callback ids from the headers, and decides what
 * kind of body follows. parse_scheme_body then reads the bytes as that kind, so a request can be
 * judged before its body is touched. Most head tests start from valid_request and spoil one
 * header, which ties each failure to a single cause.
 */
#include "host/bridge/scheme_call.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace capsule::host::bridge {
namespace {

// The command is percent-encoded in the path: %3A is the colon and %7C the bar of
// plugin:event|listen.
HttpRequest valid_request() {
  HttpRequest request;
  request.method = "POST";
  request.url = "ipc://localhost/plugin%3Aevent%7Clisten";
  request.headers.add("Content-Type", "application/json");
  request.headers.add("Shell-Invoke-Key", "key");
  request.headers.add("Origin", "https://capsule.example");
  request.headers.add("Shell-Callback", "1");
  request.headers.add("Shell-Error", "2");
  return request;
}

// Copies all entries but the named one. The comparison is case-sensitive, unlike the lookup by
// get, so the name must be spelled as it was added.
HttpHeaders without(const HttpHeaders& headers, std::string_view name) {
  HttpHeaders out;
  for (const auto& [key, value] : headers.entries()) {
    if (key != name) out.add(key, value);
  }
  return out;
}

TEST(SchemeRequest, ParsesAValidRequest) {
  auto request = valid_request();
  request.headers.add("X-Extra", "yes");
  auto parsed = parse_scheme_head(request);
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  EXPECT_EQ(parsed->request.cmd, "plugin:event|listen");
  EXPECT_EQ(parsed->request.callback, 1u);
  EXPECT_EQ(parsed->request.error, 2u);
  EXPECT_EQ(parsed->request.invoke_key, "key");
  EXPECT_EQ(parsed->request.url.scheme, "https");
  EXPECT_EQ(parsed->request.url.host, "capsule.example");
  // The header was added as X-Extra, so this shows both that unknown headers are kept and that
  // lookup ignores case.
  EXPECT_EQ(parsed->request.headers.get("x-extra"), "yes");
  EXPECT_EQ(parsed->body, BodyKind::json);
}

// Each row changes one header of a valid request (nullopt removes it) and
// names the reason the parse must end with ("" for success).
TEST(SchemeRequest, HeaderRules) {
  // The rows mark the edges of each rule. A header counts as a string if it holds printable ASCII
  // or tabs, so 0x01, 0x7F and bytes from 0x80 up are refused. An id must fit 32 unsigned bits:
  // 4294967295 passes and 4294967296 does not. A leading plus and leading zeros are accepted, but
  // "-0" is refused although its value would be zero.
  struct Case {
    const char* header;
    std::optional<std::string> value;
    const char* reason;
  } cases[] = {
      {"Content-Type", "application/json; charset=utf-8", ""},
      {"Content-Type", "Application/JSON", ""},
      {"Content-Type", "not a type", "unknown content type"},
      {"Content-Type", "/json", "unknown content type"},
      {"Content-Type", "text/plain", "content type text/plain is not implemented"},
      {"Shell-Invoke-Key", std::nullopt, "missing Shell-Invoke-Key header"},
      {"Shell-Invoke-Key", "tab\tis fine", ""},
      {"Shell-Invoke-Key", "k\x01y", "Shell-Invoke-Key header value must be a string"},
      {"Shell-Invoke-Key", "\xC3\xA9", "Shell-Invoke-Key header value must be a string"},
      {"Origin", std::nullopt, "missing Origin header"},
      {"Origin", "https://caf\xC3\xA9.example", "Origin header value must be a string"},
      {"Origin", "not a url", "Origin header is not a valid URL"},
      {"Origin", "null", "Origin header is not a valid URL"},
      {"Origin", "shell://localhost", ""},
      {"Shell-Callback", std::nullopt, "missing Shell-Callback header"},
      {"Shell-Callback", "\x7F", "Shell-Callback header value must be a string"},
      {"Shell-Callback", "+7", ""},
      {"Shell-Callback", "007", ""},
      {"Shell-Callback", "4294967295", ""},
      {"Shell-Callback", "+", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", "", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", "-1", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", "-0", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", " 7", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", "7a", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", "4294967296", "Shell-Callback header value must be a numeric string"},
      {"Shell-Callback", "99999999999999999999",
       "Shell-Callback header value must be a numeric string"},
      {"Shell-Error", std::nullopt, "missing Shell-Error header"},
      {"Shell-Error", "\x80", "Shell-Error header value must be a string"},
      {"Shell-Error", "+", "Shell-Error header value must be a numeric string"},
  };
  for (const auto& c : cases) {
    auto request = valid_request();
    if (c.value) {
      request.headers.set(c.header, *c.value);
    } else {
      request.headers = without(request.headers, c.header);
    }
    auto parsed = parse_scheme_head(request);
    const std::string label = std::string(c.header) + ": " + c.value.value_or("<absent>");
    if (std::string_view(c.reason).empty()) {
      // The message after << is evaluated only when the check fails, so error() is not called on a
      // successful parse.
      EXPECT_TRUE(parsed.ok()) << label << " -> " << parsed.error().message;
    } else {
      // ASSERT ends the test at this row, since the next line reads an error that a successful
      // parse does not have.
      ASSERT_FALSE(parsed.ok()) << label;
      EXPECT_EQ(parsed.error().message, c.reason) << label;
    }
  }
}

// The request starts with a bad content type and no other header, and each step mends just the
// fault reported last. The order is thus content type, key, origin, callback, error. Reordering
// the checks would still pass HeaderRules, where each request has at most one fault.
TEST(SchemeRequest, TheFirstFailingRuleGivesTheReason) {
  HttpRequest request;
  request.method = "POST";
  request.url = "ipc://localhost/x";
  request.headers.add("Content-Type", "bogus");
  EXPECT_EQ(parse_scheme_head(request).error().message, "unknown content type");
  request.headers.set("Content-Type", "application/json");
  EXPECT_EQ(parse_scheme_head(request).error().message, "missing Shell-Invoke-Key header");
  request.headers.add("Shell-Invoke-Key", "k");
  EXPECT_EQ(parse_scheme_head(request).error().message, "missing Origin header");
  request.headers.add("Origin", "https://a.example");
  EXPECT_EQ(parse_scheme_head(request).error().message, "missing Shell-Callback header");
  request.headers.add("Shell-Callback", "1");
  EXPECT_EQ(parse_scheme_head(request).error().message, "missing Shell-Error header");
}

// Without a Content-Type header, or with one that is not text, the body is raw bytes; the
// media type's essence names JSON.
TEST(SchemeRequest, TheContentTypeNamesTheBodysKind) {
  // The row with a non-ASCII byte is treated like a missing header and gives a raw body. That
  // differs from a readable but malformed type such as "not a type", which is an error.
  const struct {
    const char* type;
    BodyKind kind;
  } cases[] = {
      {nullptr, BodyKind::raw},
      {"application/js\xC3\xB6n", BodyKind::raw},
      {"application/octet-stream", BodyKind::raw},
      {"application/json", BodyKind::json},
      {"Application/JSON; charset=utf-8", BodyKind::json},
  };
  for (const auto& c : cases) {
    HttpRequest request = valid_request();
    // The valid request already has a Content-Type, so it is removed first; otherwise the nullptr
    // row would not test its absence.
    request.headers = without(request.headers, "Content-Type");
    if (c.type != nullptr) request.headers.add("Content-Type", c.type);
    auto parsed = parse_scheme_head(request);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    EXPECT_EQ(parsed->body, c.kind) << (c.type ? c.type : "<absent>");
  }
}

TEST(SchemeRequest, Bodies) {
  // An empty body stands for an empty object, so a call without arguments need not send "{}".
  EXPECT_EQ(
      std::get<plugin_api::JsonDocument>(*parse_scheme_body(BodyKind::json, "")).value().to_json(),
      "{}");
  EXPECT_EQ(std::get<plugin_api::JsonDocument>(*parse_scheme_body(BodyKind::json, "[1, 2]"))
                .value()
                .to_json(),
            "[1,2]");

  const auto failed = parse_scheme_body(BodyKind::json, "{\n  \"a\": 1,\n  oops\n}");
  ASSERT_FALSE(failed.ok());
  // The word oops follows two spaces on the third line, hence column 3. The position has to
  // survive into the message for the page's author to find the mistake.
  EXPECT_NE(failed.error().message.find("line 3, column 3"), std::string::npos)
      << failed.error().message;

  // A number beyond the range of a double is an unreadable body too, not a crash.
  const auto overflow = parse_scheme_body(BodyKind::json, "{\"n\": 1e400}");
  ASSERT_FALSE(overflow.ok());
  EXPECT_NE(overflow.error().message.find("number overflow"), std::string::npos)
      << overflow.error().message;

  // The explicit length keeps the leading zero byte. Neither the invalid UTF-8 byte nor the brace
  // matters, since raw bodies are passed on unparsed.
  const std::string bytes("\x00\xFF{", 3);
  EXPECT_EQ(std::get<plugin_api::RawBody>(*parse_scheme_body(BodyKind::raw, bytes)).bytes, bytes);
}

TEST(SchemeRequest, CommandNamesComeBackExactlyFromThePath) {
  // Decoding works on bytes: %E4%BA%91 joins into one UTF-8 character, and %FF, which is not valid
  // UTF-8, becomes U+FFFD. That expected text is split in two literals because the b of "byte" is
  // a hex digit and would be read as part of \xBD. A URL with no path gives an empty command, not
  // an error.
  struct Case {
    const char* url;
    const char* command;
  } cases[] = {
      {"ipc://localhost/plugin%3Aopener%7Copen_url", "plugin:opener|open_url"},
      {"ipc://localhost/plugin%3Aevent", "plugin:event"},
      {"ipc://localhost/a%7Cb%3Ac%7Cd", "a|b:c|d"},
      {"ipc://localhost/%E4%BA%91", "\xE4\xBA\x91"},
      {"ipc://localhost/bad%FFbyte",
       "bad\xEF\xBF\xBD"
       "byte"},
      {"ipc://localhost/", ""},
      {"ipc://localhost", ""},
      {"/greet", "greet"},
  };
  for (const auto& c : cases) EXPECT_EQ(command_from_url(c.url), c.command) << c.url;
}

}  // namespace
}  // namespace capsule::host::bridge
