/*
 * Feeds a whole brotli stream to the decoder and collects the output in a string. The input is
 * complete from the start, so a request for more input means truncation and ends in an empty
 * result, just as an error does.
 */
#include "assets/brotli_stream.hpp"

#include <cstdint>
#include <memory>

#include <brotli/decode.h>

namespace capsule::assets {

namespace {

// Lets unique_ptr release the decoder on each return path, failures included.
struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

std::optional<std::string> brotli_decompress(std::string_view stream) {
  const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::string out;
  auto* next_in = reinterpret_cast<const std::uint8_t*>(stream.data());
  std::size_t available_in = stream.size();
  for (;;) {
    // Zero space and a null output pointer make the decoder use its own buffer, which the loop
    // below empties before the result is judged.
    std::size_t available_out = 0;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, nullptr, nullptr);
    // With no output buffer of ours the decoder keeps what it produced; drain it.
    while (BrotliDecoderHasMoreOutput(decoder.get())) {
      std::size_t ready = 0;
      const std::uint8_t* chunk = BrotliDecoderTakeOutput(decoder.get(), &ready);
      out.append(reinterpret_cast<const char*>(chunk), ready);
    }
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // The stream ended before the input did, so bytes are left over and the output is
        // discarded.
        if (available_in != 0) return std::nullopt;
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

}  // namespace capsule::assets
