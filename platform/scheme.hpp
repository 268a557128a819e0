#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/http.hpp"

namespace capsule::platform {

// One request of a custom scheme as the backend finishes it. Exactly one of the two is called,
// once, from any thread; the backend carries it to the main thread.
class SchemeRequest {
 public:
  virtual ~SchemeRequest() = default;
  virtual void finish(HttpResponse response) = 0;
  // Finishes the request with a network error: no status, no headers, no body.
  virtual void fail() = 0;
};

// Answers one request of a custom scheme. Every request the host receives is finished exactly
// once, whatever path it takes: the first answer finishes it and later ones are ignored, and
// when the last copy of a responder goes unanswered the request fails with a network error, so
// the page's request settles and reveals nothing. Copies share the request; thread-safe.
class SchemeResponder {
 public:
  explicit SchemeResponder(std::unique_ptr<SchemeRequest> request);

  void respond(HttpResponse response) const;

 private:
  struct Pending;

  std::shared_ptr<Pending> pending_;
};

// Called on the main thread with the request and its responder.
using SchemeHandler = std::function<void(HttpRequest, SchemeResponder)>;

// Why a request's body did not reach its handler.
enum class BodyFailure { too_large, unreadable };

// Which requests of a scheme bring their body to the handler: those of `method`, read off the
// main thread up to `limit` bytes. A longer body is not read further, and one that fails to
// read is not handed on: `refusal` answers either. Requests of other methods reach the
// handler at once, their bodies unread.
struct BodyRule {
  std::string method;
  std::size_t limit = 0;
  std::function<HttpResponse(BodyFailure)> refusal;
  // Capacity the body string keeps past its end, for a reader that scans beyond the text.
  std::size_t spare = 0;
};

struct CustomScheme {
  std::string name;
  SchemeHandler handler;
  // Absent: no body is read.
  std::optional<BodyRule> body;
};

}  // namespace capsule::platform
