#include "platform/gtk/body_reader.hpp"

#include <algorithm>
#include <memory>

#include "platform/gtk/gobject.hpp"
#include "platform/guard.hpp"

namespace capsule::platform::gtk {

namespace {

// Most bodies are small calls: the first read's room fits them without a large block.
constexpr std::size_t kFirstRead = 16 * 1024;
constexpr std::size_t kRead = 256 * 1024;

// The body is read straight into the string that is handed on: a large body is written to
// memory once, instead of into chunks joined at the end, whose fresh pages cost more than the
// copies themselves.
struct BodyRead {
  GObjectRef<GInputStream> stream;
  std::size_t limit = 0;
  std::size_t room_after = 0;
  std::function<void(BodyOutcome)> done;
  std::string body;
  std::size_t size = 0;  // of `body`, the rest is room for the next read
};

void on_read(GObject* source, GAsyncResult* result, gpointer data);

// Makes room for the next read, with the room asked for after it, and gives the read's size. One
// byte past the limit tells a body that is too long from one that just fits. The string's own
// growth doubles its capacity, so a large body is copied about once as it grows.
std::size_t make_room(BodyRead& read) {
  const std::size_t wanted =
      std::min(read.size == 0 ? kFirstRead : kRead, read.limit - read.size + 1);
  read.body.resize(read.size + wanted + read.room_after);
  return wanted;
}

void read_next(std::unique_ptr<BodyRead> read) {
  const std::size_t wanted = make_room(*read);
  GInputStream* stream = read->stream.get();
  char* into = read->body.data() + read->size;
  g_input_stream_read_async(stream, into, wanted, G_PRIORITY_DEFAULT, nullptr, on_read,
                            read.release());
}

void finish(std::unique_ptr<BodyRead> read, std::optional<BodyFailure> failure) {
  BodyOutcome outcome;
  outcome.failure = failure;
  if (!failure) {
    // Shrinking keeps the capacity, so the room stays past the end. A body much smaller than
    // its buffer (most calls, in the first read's) moves on in a string of its own size, as a
    // call may wait a while.
    read->body.resize(read->size);
    if (read->body.capacity() > 2 * (read->size + read->room_after)) {
      outcome.body.reserve(read->size + read->room_after);
      outcome.body.assign(read->body);
    } else {
      outcome.body = std::move(read->body);
    }
  }
  read->done(std::move(outcome));
}

// Takes `got` more bytes of a read; false once the read has ended, successfully or not.
bool took(std::unique_ptr<BodyRead>& read, gssize got) {
  if (got < 0) {
    finish(std::move(read), BodyFailure::unreadable);
    return false;
  }
  if (got == 0) {
    finish(std::move(read), std::nullopt);
    return false;
  }
  read->size += static_cast<std::size_t>(got);
  if (read->size > read->limit) {
    finish(std::move(read), BodyFailure::too_large);
    return false;
  }
  return true;
}

// The engine hands a body it already holds as a memory stream, which can be read without
// waiting: reading that on the spot spares two trips through the thread pool and the loop for
// every call. What may still have to come, or another kind of stream, is read asynchronously.
void read_available_then_rest(std::unique_ptr<BodyRead> read) {
  auto* stream = G_POLLABLE_INPUT_STREAM(read->stream.get());
  while (true) {
    const std::size_t wanted = make_room(*read);
    GError* raw_error = nullptr;
    const gssize got = g_pollable_input_stream_read_nonblocking(
        stream, read->body.data() + read->size, wanted, nullptr, &raw_error);
    const GErrorPtr error(raw_error);
    if (got < 0 && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) {
      return read_next(std::move(read));
    }
    if (!took(read, got)) return;
  }
}

void on_read(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<BodyRead> read(static_cast<BodyRead*>(data));
  guarded([&] {
    GError* raw_error = nullptr;
    const gssize got = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &raw_error);
    const GErrorPtr error(raw_error);
    if (took(read, got)) read_next(std::move(read));
  });
}

}  // namespace

void read_body_async(GInputStream* stream, std::size_t limit, std::size_t room_after,
                     std::function<void(BodyOutcome)> done) {
  auto read = std::make_unique<BodyRead>();
  read->limit = limit;
  read->room_after = room_after;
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
