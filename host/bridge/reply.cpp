#include "host/bridge/reply.hpp"

#include <fmt/format.h>

namespace capsule::bridge {

namespace {

constexpr std::size_t kJsonParseThreshold = 10240;
// Longest string an engine is sure to accept: 2^30 - 2 bytes.
constexpr std::size_t kMaxStringLiteral = (std::size_t{1} << 30) - 2;

std::string single_quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  out.push_back('\'');
  for (char c : text) {
    switch (c) {
      case '\\': out.append("\\\\"); break;
      case '\'': out.append("\\'"); break;
      // Raw line breaks end a literal; valid JSON has them only between tokens.
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      default: out.push_back(c);
    }
  }
  out.push_back('\'');
  return out;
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

HttpResponse scheme_reply(InvokeResponse result) {
  HttpResponse response;
  add_cors_headers(response);
  if (auto* body = std::get_if<ResponseBody>(&result)) {
    const bool json = body->kind == ResponseBody::Kind::json;
    response.headers.add("Content-Type", json ? "application/json" : "application/octet-stream");
    response.headers.add("Shell-Response", "ok");
    response.body = std::move(body->data);
  } else {
    response.headers.add("Content-Type", "application/json");
    response.headers.add("Shell-Response", "error");
    response.body = std::move(std::get<InvokeError>(result).json);
  }
  return response;
}

std::string callback_argument(std::string_view json) {
  if (json.size() > kJsonParseThreshold && (json.front() == '{' || json.front() == '[')) {
    std::string literal = single_quoted(json);
    if (literal.size() < kMaxStringLiteral) return "JSON.parse(" + literal + ")";
  }
  return std::string(json);
}

std::string bytes_as_json_array(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 4 + 2);
  out.push_back('[');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out.push_back(',');
    fmt::format_to(std::back_inserter(out), "{}", static_cast<unsigned char>(bytes[i]));
  }
  out.push_back(']');
  return out;
}

std::string run_callback_script(std::uint32_t id, std::string_view argument) {
  std::string script = "window.__SHELL_INTERNALS__.runCallback(";
  script.append(std::to_string(id));
  script.append(", ");
  script.append(argument);
  script.push_back(')');
  return script;
}

std::string fallback_reply_script(const InvokeResponse& response, std::uint32_t callback,
                                  std::uint32_t error) {
  if (const auto* body = std::get_if<ResponseBody>(&response)) {
    if (body->kind == ResponseBody::Kind::json) {
      return run_callback_script(callback, callback_argument(body->data));
    }
    return run_callback_script(callback, callback_argument(bytes_as_json_array(body->data)));
  }
  return run_callback_script(error, callback_argument(std::get<InvokeError>(response).json));
}

}  // namespace capsule::bridge
