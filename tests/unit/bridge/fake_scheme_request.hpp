#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "platform/scheme.hpp"

namespace capsule::bridge::fakes {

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

}  // namespace capsule::bridge::fakes
