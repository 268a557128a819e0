/*
 * Builds what the page receives for a finished call, in one of two forms. For the scheme transport
 * it is an HTTP response whose Shell-Response header tells success from error. For the
 * script-message transport it is a script that calls runCallback with the success or the error id,
 * raw bytes being turned into a JSON array first. JSON enters that script as it is or, when it is
 * a large object or array, as a quoted literal inside JSON.parse, with the characters to escape
 * found a word at a time.
 */
#include "host/bridge/reply.hpp"

#include <cstdint>
#include <string>

#include "base/byte_words.hpp"

namespace capsule::host::bridge {

namespace {

// In bytes, and exclusive: text of exactly 10240 bytes is still written inline.
constexpr std::size_t kJsonParseThreshold = 10240;
// Longest string an engine is sure to accept: 2^30 - 2 bytes.
constexpr std::size_t kMaxStringLiteral = (std::size_t{1} << 30) - 2;

bool needs_escape(char c) { return c == '\\' || c == '\'' || c == '\n' || c == '\r'; }

// Tests the same four characters as needs_escape, and the two must stay in step: one missing here
// would be skipped with its word and land in the literal unescaped.
bool escape_free(std::uint64_t word) {
  using namespace byte_words;
  return (equal_to(word, '\\') | equal_to(word, '\'') | equal_to(word, '\n') |
          equal_to(word, '\r')) == 0;
}

// Calls `escape(i)` for each character of `text` that needs an escape in a single-quoted
// literal, skipping the others a word at a time.
template <typename Escape>
void for_each_escape(std::string_view text, Escape escape) {
  std::size_t i = 0;
  while (i < text.size()) {
    // A word is loaded only when it lies wholly inside the text, so the tail goes byte by byte.
    // After a word that holds an escape the scan moves one byte and tries again, so loads start at
    // any offset.
    if (i + byte_words::kWordSize <= text.size() &&
        escape_free(byte_words::load(text.data() + i))) {
      i += byte_words::kWordSize;
      continue;
    }
    if (needs_escape(text[i])) escape(i);
    ++i;
  }
}

// Appends `text` as a single-quoted literal, copying the runs between the characters that need
// an escape as they are.
void append_single_quoted(std::string& out, std::string_view text) {
  out.push_back('\'');
  // Start of the text not yet copied. For a'b the callback runs at index 1: it copies a, adds \'
  // and sets `run` to 2, and the append after the loop adds b.
  std::size_t run = 0;
  for_each_escape(text, [&](std::size_t i) {
    const char c = text[i];
    out.append(text.substr(run, i - run));
    out.push_back('\\');
    // Raw line breaks end a literal; valid JSON has them only between tokens.
    out.push_back(c == '\n' ? 'n' : c == '\r' ? 'r' : c);
    run = i + 1;
  });
  out.append(text.substr(run));
  out.push_back('\'');
}

std::size_t escapes_in(std::string_view text) {
  std::size_t count = 0;
  for_each_escape(text, [&](std::size_t) { ++count; });
  return count;
}

void append_callback_argument(std::string& out, std::string_view json) {
  // The size test comes first, so front() is not reached for empty text.
  if (json.size() > kJsonParseThreshold && (json.front() == '{' || json.front() == '[')) {
    // Each escape adds one backslash and the quotes add two: 20000 bytes with 5 escapes make
    // 20007. Counting first lets the limit be checked before anything is written, and the buffer
    // be reserved once.
    const std::size_t literal = json.size() + escapes_in(json) + 2;
    if (literal < kMaxStringLiteral) {
      // Room for the call around it too.
      out.reserve(out.size() + literal + 16);
      out.append("JSON.parse(");
      append_single_quoted(out, json);
      out.push_back(')');
      return;
    }
  }
  // Reached by short text, by large strings and other scalars, and by text whose literal would be
  // too long.
  out.append(json);
}

// Gives the same call as run_callback_script, but builds the argument in place, so a large reply
// is not first assembled in a string of its own.
std::string script_with_argument(std::uint32_t id, std::string_view json) {
  std::string script = "window.__SHELL_INTERNALS__.runCallback(";
  script.append(std::to_string(id));
  script.append(", ");
  append_callback_argument(script, json);
  script.push_back(')');
  return script;
}

}  // namespace

void add_cors_headers(HttpResponse& response) {
  response.headers.add("Access-Control-Allow-Origin", "*");
  response.headers.add("Access-Control-Expose-Headers", "Shell-Response");
}

HttpResponse scheme_text_response(int status, std::string_view text) {
  HttpResponse response;
  response.status = status;
  add_cors_headers(response);
  response.headers.add("Content-Type", "text/plain");
  response.body = std::string(text);
  return response;
}

// No status is set for either outcome, so an error is told apart by Shell-Response alone; a JSON
// result and an error share their content type.
HttpResponse scheme_reply(plugin_api::InvokeResponse result) {
  HttpResponse response;
  add_cors_headers(response);
  if (auto* body = std::get_if<plugin_api::ResponseBody>(&result)) {
    const bool json = body->kind == plugin_api::ResponseBody::Kind::json;
    response.headers.add("Content-Type", json ? "application/json" : "application/octet-stream");
    response.headers.add("Shell-Response", "ok");
    response.body = std::move(body->data);
  } else {
    response.headers.add("Content-Type", "application/json");
    response.headers.add("Shell-Response", "error");
    response.body = std::move(std::get<plugin_api::InvokeError>(result).json);
  }
  return response;
}

std::string callback_argument(std::string_view json) {
  std::string out;
  append_callback_argument(out, json);
  return out;
}

std::string bytes_as_json_array(std::string_view bytes) {
  std::string out;
  // A byte takes at most three digits and a comma, so this room is enough for any input.
  out.reserve(bytes.size() * 4 + 2);
  out.push_back('[');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out.push_back(',');
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 100) out.push_back(static_cast<char>('0' + byte / 100));
    // The test is on the whole byte, not on the tens digit, so inner zeros are kept: 205 gives 2,
    // 0, 5, while 7 gives a single digit.
    if (byte >= 10) out.push_back(static_cast<char>('0' + byte / 10 % 10));
    out.push_back(static_cast<char>('0' + byte % 10));
  }
  out.push_back(']');
  return out;
}

// `argument` is inserted unchanged, so it must already be a valid script expression, such as
// callback_argument returns.
std::string run_callback_script(std::uint32_t id, std::string_view argument) {
  std::string script = "window.__SHELL_INTERNALS__.runCallback(";
  script.append(std::to_string(id));
  script.append(", ");
  script.append(argument);
  script.push_back(')');
  return script;
}

std::string fallback_reply_script(const plugin_api::InvokeResponse& response,
                                  std::uint32_t callback, std::uint32_t error) {
  if (const auto* body = std::get_if<plugin_api::ResponseBody>(&response)) {
    if (body->kind == plugin_api::ResponseBody::Kind::json) {
      return script_with_argument(callback, body->data);
    }
    return script_with_argument(callback, bytes_as_json_array(body->data));
  }
  return script_with_argument(error, std::get<plugin_api::InvokeError>(response).json);
}

}  // namespace capsule::host::bridge
