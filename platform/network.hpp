#pragma once

#include <functional>
#include <memory>

namespace capsule::platform {

// The system's report of whether the network is available. Main thread only.
class NetworkWatch {
 public:
  // `came_back` runs on the main thread each time the network becomes available after it was
  // not, while the watch lives.
  explicit NetworkWatch(std::function<void()> came_back);
  ~NetworkWatch();
  NetworkWatch(const NetworkWatch&) = delete;
  NetworkWatch& operator=(const NetworkWatch&) = delete;

  struct Native;

 private:
  std::unique_ptr<Native> native_;
};

}  // namespace capsule::platform
