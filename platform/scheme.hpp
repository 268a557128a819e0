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

// Why a request's body did not reach its handler.
enum class BodyFailure { too_large, unreadable };

struct BodyOutcome {
  std::string body;  // complete when there is no failure
  std::optional<BodyFailure> failure;
};

// The body of one request, unread until its handler asks for it: a handler that answers from
// the head alone lets it go, and the body is never read.
class RequestBody {
 public:
  virtual ~RequestBody() = default;
  // Reads the body off the main thread, once, and calls `done` with it on the main thread (at
  // once when the engine already holds it all): the whole body, in a string with `room_after`
  // bytes of capacity past its end, or the failure. A body longer than `limit` is not read
  // further. `done` is dropped uncalled when the request's web view goes meanwhile.
  virtual void read(std::size_t limit, std::size_t room_after,
                    std::function<void(BodyOutcome)> done) = 0;
};

// Called on the main thread with the request's method, URL and headers, its body unread, and
// its responder.
using SchemeHandler =
    std::function<void(HttpRequest, std::unique_ptr<RequestBody>, SchemeResponder)>;

struct CustomScheme {
  std::string name;
  SchemeHandler handler;
};

}  // namespace capsule::platform
