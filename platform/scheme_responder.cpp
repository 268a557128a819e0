#include <atomic>

#include "platform/scheme.hpp"

namespace capsule::platform {

// The request until it is answered; the last copy of the responder lets it go.
struct SchemeResponder::Pending {
  std::atomic<SchemeRequest*> request;

  explicit Pending(SchemeRequest* unanswered) : request(unanswered) {}
  ~Pending();
};

SchemeResponder::SchemeResponder(std::unique_ptr<SchemeRequest> request)
    : pending_(std::make_shared<Pending>(request.release())) {}

void SchemeResponder::respond(HttpResponse response) const {
  const std::unique_ptr<SchemeRequest> request(pending_->request.exchange(nullptr));
  if (request) request->finish(std::move(response));
}

SchemeResponder::Pending::~Pending() {
  const std::unique_ptr<SchemeRequest> unanswered(request.exchange(nullptr));
  if (unanswered) unanswered->fail();
}

}  // namespace capsule::platform
