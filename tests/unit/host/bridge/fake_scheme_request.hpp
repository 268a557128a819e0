#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/scheme.hpp"

namespace capsule::host::bridge::fakes {

// A scheme request whose finishing calls the test's functions, on the thread that finishes it.
class CallbackRequest final : public platform::SchemeRequest {
 public:
  CallbackRequest(std::function<void(HttpResponse)> finished, std::function<void()> failed)
      : finished_(std::move(finished)), failed_(std::move(failed)) {}

  void finish(HttpResponse response) override { finished_(std::move(response)); }
  void fail() override { failed_(); }

 private:
  std::function<void(HttpResponse)> finished_;
  std::function<void()> failed_;
};

// A responder whose request `finished` receives; unless `failed` is given, a network error
// fails the test.
inline platform::SchemeResponder responder(
    std::function<void(HttpResponse)> finished,
    std::function<void()> failed = [] { ADD_FAILURE() << "the request failed"; }) {
  return platform::SchemeResponder(
      std::make_unique<CallbackRequest>(std::move(finished), std::move(failed)));
}

// What a held body was asked for.
struct BodyAsked {
  bool read = false;
  std::size_t limit = 0;
  std::size_t room_after = 0;
};

// A body already in memory, given at once when it is asked for: too large past the limit, as
// the platform's reader gives it, or the failure the test names.
class HeldBody final : public platform::RequestBody {
 public:
  HeldBody(std::string bytes, std::shared_ptr<BodyAsked> asked,
           std::optional<platform::BodyFailure> failure)
      : bytes_(std::move(bytes)), asked_(std::move(asked)), failure_(failure) {}

  void read(std::size_t limit, std::size_t room_after,
            std::function<void(platform::BodyOutcome)> done) override {
    if (asked_) *asked_ = {true, limit, room_after};
    if (!failure_ && bytes_.size() > limit) failure_ = platform::BodyFailure::too_large;
    if (failure_) return done({{}, failure_});
    bytes_.reserve(bytes_.size() + room_after);
    done({std::move(bytes_), std::nullopt});
  }

 private:
  std::string bytes_;
  std::shared_ptr<BodyAsked> asked_;
  std::optional<platform::BodyFailure> failure_;
};

inline std::unique_ptr<platform::RequestBody> held_body(
    std::string bytes, std::shared_ptr<BodyAsked> asked = nullptr,
    std::optional<platform::BodyFailure> failure = std::nullopt) {
  return std::make_unique<HeldBody>(std::move(bytes), std::move(asked), failure);
}

}  // namespace capsule::host::bridge::fakes
