/*
 * Gives asset tests Brotli-compressed input and a scoped record of log output, which works by
 * replacing the process-wide log sink.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <brotli/encode.h>

#include "base/log.hpp"

namespace capsule::assets::testing {

inline std::string brotli_compress(std::string_view text) {
  std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  std::size_t size = out.size();
  const bool ok = BrotliEncoderCompress(
      BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
      reinterpret_cast<const std::uint8_t*>(text.data()), &size,
      reinterpret_cast<std::uint8_t*>(out.data()));
  // The buffer began at the worst-case size. A failed encode returns an empty string, which a
  // successful one never does, even for empty text.
  out.resize(ok ? size : 0);
  return out;
}

// Collects the log lines produced while it lives.
class LogCapture {
 public:
  using Line = std::pair<log::Level, std::string>;

  LogCapture() {
    // The sink holds this object's address, hence the deleted copies.
    install([this](log::Level level, std::string_view line) {
      lines_.emplace_back(level, std::string(line));
    });
  }
  ~LogCapture() { install(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }

 private:
  static void install(log::Sink sink) {
    log::detail::sink() = std::move(sink);
    // Stored after the sink, so that a reader acquiring a true flag finds the function in place.
    log::detail::sink_installed.store(static_cast<bool>(log::detail::sink()),
                                      std::memory_order_release);
  }

  std::vector<Line> lines_;
};

}  // namespace capsule::assets::testing
