/*
 * Checks that a request shared by several copies of a responder ends exactly once: the first
 * answer finishes it, and if none comes, the last copy to go fails it. A counting request records
 * both endings in an outcome that the test reads afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/scheme.hpp"

namespace capsule::platform {
namespace {

struct Outcome {
  // Atomic because answers may come from several threads, and a wrong second call must still be
  // counted.
  std::atomic<int> finished{0};
  std::atomic<int> failed{0};
  int status = 0;
};

// Writes to the outcome by reference, so the outcome must be declared before the responder and
// outlive all its copies.
class CountingRequest final : public SchemeRequest {
 public:
  explicit CountingRequest(Outcome& outcome) : outcome_(outcome) {}
  void finish(HttpResponse response) override {
    outcome_.status = response.status;
    ++outcome_.finished;
  }
  void fail() override { ++outcome_.failed; }

 private:
  Outcome& outcome_;
};

HttpResponse with_status(int status) {
  HttpResponse response;
  response.status = status;
  return response;
}

TEST(SchemeResponder, TheFirstAnswerOfAnyCopyFinishesTheRequest) {
  Outcome outcome;
  {
    const SchemeResponder responder(std::make_unique<CountingRequest>(outcome));
    const SchemeResponder copy = responder;
    copy.respond(with_status(201));
    responder.respond(with_status(500));
    copy.respond(with_status(404));
  }
  // Read after both copies are gone, so a failure reported on destruction would show here too.
  EXPECT_EQ(outcome.finished, 1);
  EXPECT_EQ(outcome.status, 201);
  EXPECT_EQ(outcome.failed, 0);
}

TEST(SchemeResponder, TheLastCopyGoneUnansweredFailsTheRequestOnce) {
  Outcome outcome;
  auto responder = std::make_unique<SchemeResponder>(std::make_unique<CountingRequest>(outcome));
  std::vector<SchemeResponder> copies(3, *responder);
  responder.reset();
  copies.pop_back();
  EXPECT_EQ(outcome.failed, 0) << "copies are still held";
  copies.clear();
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(outcome.finished, 0);
}

TEST(SchemeResponder, RacingAnswersFinishTheRequestExactlyOnce) {
  for (int round = 0; round < 50; ++round) {
    Outcome outcome;
    {
      const SchemeResponder responder(std::make_unique<CountingRequest>(outcome));
      std::vector<std::thread> threads;
      for (int i = 0; i < 4; ++i) {
        // Each thread holds its own copy, so answering and letting go of copies both overlap.
        threads.emplace_back([responder] { responder.respond(with_status(200)); });
      }
      for (std::thread& thread : threads) thread.join();
    }
    EXPECT_EQ(outcome.finished + outcome.failed, 1);
    EXPECT_EQ(outcome.finished, 1);
  }
}

}  // namespace
}  // namespace capsule::platform
