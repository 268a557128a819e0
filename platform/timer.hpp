#pragma once

#include <chrono>
#include <functional>

namespace capsule::platform {

// A one-shot timer of the main thread. Starting it again replaces the pending run; cancelling
// or destroying it drops the run. Main thread only.
class Timer {
 public:
  Timer() = default;
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start(std::chrono::milliseconds delay, std::function<void()> run);
  void cancel();
  bool pending() const { return source_ != 0; }

 private:
  static int fire(void* timer);

  unsigned source_ = 0;
  std::function<void()> run_;
};

}  // namespace capsule::platform
