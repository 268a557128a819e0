#include "platform/gtk/body_reader.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gtk/gobject.hpp"
#include "platform/guard.hpp"

namespace capsule::platform::gtk {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

struct BytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using BytesPtr = std::unique_ptr<GBytes, BytesUnref>;

// The chunks are joined only once the body is complete: a body that turns out too long never
// costs more than the limit.
struct BodyRead {
  GObjectRef<GInputStream> stream;
  std::size_t limit = 0;
  std::function<void(BodyOutcome)> done;
  std::vector<BytesPtr> chunks;
  std::size_t size = 0;
};

void on_chunk(GObject* source, GAsyncResult* result, gpointer data);

// One byte past the limit tells a body that is too long from one that just fits.
std::size_t next_chunk_size(const BodyRead& read) {
  return std::min(kChunk, read.limit - read.size + 1);
}

void read_next(std::unique_ptr<BodyRead> read) {
  const std::size_t wanted = next_chunk_size(*read);
  GInputStream* stream = read->stream.get();
  g_input_stream_read_bytes_async(stream, wanted, G_PRIORITY_DEFAULT, nullptr, on_chunk,
                                  read.release());
}

void finish(std::unique_ptr<BodyRead> read, std::optional<BodyFailure> failure) {
  BodyOutcome outcome;
  outcome.failure = failure;
  if (!failure) {
    outcome.body.reserve(read->size);
    for (const BytesPtr& chunk : read->chunks) {
      gsize size = 0;
      const auto* data = static_cast<const char*>(g_bytes_get_data(chunk.get(), &size));
      outcome.body.append(data, size);
    }
  }
  read->chunks.clear();
  read->done(std::move(outcome));
}

// The engine hands a body it already holds as a memory stream, which can be read without
// waiting: reading that on the spot spares two trips through the thread pool and the loop for
// every call. What may still have to come, or another kind of stream, is read asynchronously.
void read_available_then_rest(std::unique_ptr<BodyRead> read) {
  auto* stream = G_POLLABLE_INPUT_STREAM(read->stream.get());
  while (true) {
    const std::size_t wanted = next_chunk_size(*read);
    auto* buffer = static_cast<char*>(g_malloc(wanted));
    GError* raw_error = nullptr;
    const gssize got =
        g_pollable_input_stream_read_nonblocking(stream, buffer, wanted, nullptr, &raw_error);
    const GErrorPtr error(raw_error);
    if (got <= 0) g_free(buffer);
    if (got < 0 && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) {
      return read_next(std::move(read));
    }
    if (got < 0) return finish(std::move(read), BodyFailure::unreadable);
    if (got == 0) return finish(std::move(read), std::nullopt);
    const auto size = static_cast<std::size_t>(got);
    if (size > read->limit - read->size) {
      g_free(buffer);
      return finish(std::move(read), BodyFailure::too_large);
    }
    read->size += size;
    read->chunks.emplace_back(g_bytes_new_take(g_realloc(buffer, size), size));
  }
}

void on_chunk(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<BodyRead> read(static_cast<BodyRead*>(data));
  guarded([&] {
    GError* raw_error = nullptr;
    BytesPtr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &raw_error));
    const GErrorPtr error(raw_error);
    if (!bytes) return finish(std::move(read), BodyFailure::unreadable);
    const gsize size = g_bytes_get_size(bytes.get());
    if (size == 0) return finish(std::move(read), std::nullopt);
    if (size > read->limit - read->size) return finish(std::move(read), BodyFailure::too_large);
    read->size += size;
    read->chunks.push_back(std::move(bytes));
    read_next(std::move(read));
  });
}

}  // namespace

void read_body_async(GInputStream* stream, std::size_t limit,
                     std::function<void(BodyOutcome)> done) {
  auto read = std::make_unique<BodyRead>();
  read->limit = limit;
  read->done = std::move(done);
  if (!stream) return finish(std::move(read), std::nullopt);
  read->stream = GObjectRef<GInputStream>::retain(stream);
  if (G_IS_POLLABLE_INPUT_STREAM(stream) &&
      g_pollable_input_stream_can_poll(G_POLLABLE_INPUT_STREAM(stream))) {
    return read_available_then_rest(std::move(read));
  }
  read_next(std::move(read));
}

}  // namespace capsule::platform::gtk
