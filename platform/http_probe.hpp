#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace capsule::platform {

// What a server answered a probe with.
struct ProbeAnswer {
  int status = 0;
  std::optional<std::string> retry_after;  // the Retry-After header's value
};

// Asks a server in the background whether it answers, and how: a HEAD request of a URL, apart
// from every web view (no cookies, nothing shown, nothing kept), given up after the web views'
// load patience. One at a time; main thread only.
class HttpProbe {
 public:
  HttpProbe();
  ~HttpProbe();
  HttpProbe(const HttpProbe&) = delete;
  HttpProbe& operator=(const HttpProbe&) = delete;

  // `answered` gets the answer's status and Retry-After, or nothing when no answer came (no
  // connection, a timeout, a URL that is not http or https), once, on a later turn of the main
  // thread; a probe started meanwhile, cancel() or the probe's end drops it.
  void start(const std::string& url, std::function<void(std::optional<ProbeAnswer>)> answered);
  void cancel();

  struct Native;

 private:
  std::unique_ptr<Native> native_;
};

}  // namespace capsule::platform
