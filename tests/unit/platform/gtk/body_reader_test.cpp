/*
 * Checks that an asynchronous read of a stream yields the whole body, or a failure and no body at
 * all. Streams come from memory or from a small GInputStream subclass that breaks off after a set
 * number of bytes. A helper starts the read and runs the default main context until the outcome
 * arrives, so each test can be written as if reading were synchronous.
 */
#include "platform/gtk/body_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/gtk/gobject.hpp"

// A stream that gives `left` bytes and then fails, as a body cut off by its sender does.
struct FailingStream {
  // The parent instance must come first, because GObject treats a pointer to this struct as a
  // pointer to its parent.
  GInputStream parent;
  gsize left;
};
// The class struct follows the same rule, with the parent's class first.
struct FailingStreamClass {
  GInputStreamClass parent_class;
};

// Keeps the contract of read_fn: a positive count of bytes given, or -1 with the error set.
// Returning 0 would mean a normal end of the stream, and the cut would go unnoticed.
static gssize failing_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable*,
                                  GError** error) {
  auto* self = reinterpret_cast<FailingStream*>(stream);
  if (self->left == 0) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, "cut off");
    return -1;
  }
  // A read across the cut is shortened, so the error comes with the next call and not together
  // with data.
  const gsize given = std::min(count, self->left);
  std::memset(buffer, 'x', given);
  self->left -= given;
  return static_cast<gssize>(given);
}

static GType failing_stream_get_type() {
  // The static makes registration happen once; GObject refuses a second type of the same name.
  static const GType type = g_type_register_static_simple(
      G_TYPE_INPUT_STREAM, "CapsuleTestFailingStream", sizeof(FailingStreamClass),
      [](gpointer klass, gpointer) {
        static_cast<GInputStreamClass*>(klass)->read_fn = failing_stream_read;
      },
      sizeof(FailingStream), nullptr, GTypeFlags{});
  return type;
}

namespace capsule::platform::gtk {
namespace {

GObjectRef<GInputStream> failing_after(gsize bytes) {
  auto stream = GObjectRef<GInputStream>::adopt(
      static_cast<GInputStream*>(g_object_new(failing_stream_get_type(), nullptr)));
  // GObject zeroes new instances, so without this the stream would fail on its first read.
  reinterpret_cast<FailingStream*>(stream.get())->left = bytes;
  return stream;
}

GObjectRef<GInputStream> memory(const std::string& text) {
  // The stream owns a copy of the text and frees it with g_free, so it may outlive the string
  // passed in.
  return GObjectRef<GInputStream>::adopt(g_memory_input_stream_new_from_data(
      g_memdup2(text.data(), text.size()), static_cast<gssize>(text.size()), g_free));
}

constexpr std::size_t kSpare = 64;

BodyOutcome read_all(GInputStream* stream, std::size_t limit) {
  std::optional<BodyOutcome> outcome;
  int calls = 0;
  // The callback writes to locals by reference, so this function must not return before it has
  // run.
  read_body_async(stream, limit, kSpare, [&](BodyOutcome o) {
    ++calls;
    outcome = std::move(o);
  });
  while (!outcome) g_main_context_iteration(nullptr, TRUE);
  // Anything left to run has had its turn.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // Checked after the context has been drained, so that a second, late call would be counted too.
  EXPECT_EQ(calls, 1);
  return std::move(*outcome);
}

constexpr std::size_t kKiB = 1024;

TEST(BodyReader, ReadsWholeBodiesWithinTheLimitAndRefusesTheRest) {
  // At 700 KiB the body is meant to need several reads, and it still fits in memory twice over
  // without trouble.
  const std::string big(700 * kKiB, 'b');
  struct Case {
    const char* name;
    GObjectRef<GInputStream> stream;
    std::size_t limit;
    std::optional<BodyFailure> failure;
    std::string body;
  } cases[] = {
      {"no body", {}, 10, std::nullopt, ""},
      {"empty", memory(""), 10, std::nullopt, ""},
      {"short", memory("hello"), 10, std::nullopt, "hello"},
      {"short, far below the limit", memory("hello"), 1024 * kKiB, std::nullopt, "hello"},
      {"several chunks, exactly the limit", memory(big), big.size(), std::nullopt, big},
      {"one byte over", memory(big), big.size() - 1, BodyFailure::too_large, ""},
      {"far over a small limit", memory(big), 5, BodyFailure::too_large, ""},
      {"fails at once", failing_after(0), 10, BodyFailure::unreadable, ""},
      // Never the part that came before the error.
      {"fails after 300 KiB", failing_after(300 * kKiB), big.size(), BodyFailure::unreadable, ""},
  };
  // On failure the expected body is empty, so the size check also proves that no partial data is
  // handed out.
  for (Case& c : cases) {
    const BodyOutcome outcome = read_all(c.stream.get(), c.limit);
    EXPECT_EQ(outcome.failure, c.failure) << c.name;
    EXPECT_EQ(outcome.body.size(), c.body.size()) << c.name;
    EXPECT_TRUE(outcome.body == c.body) << c.name;
    // The spare after the body, and not much more room than that.
    if (!c.body.empty()) {
      EXPECT_GE(outcome.body.capacity() - outcome.body.size(), kSpare) << c.name;
      // For "hello" the bound is 2 * (5 + 64) = 138 bytes, even with a limit of 1024 KiB, so room
      // must not be reserved by the limit.
      EXPECT_LE(outcome.body.capacity(), 2 * (outcome.body.size() + kSpare)) << c.name;
    }
  }
}

TEST(BodyReader, StopsReadingOnceTheBodyIsTooLong) {
  const std::string big(2048 * kKiB, 'b');
  auto stream = memory(big);
  // The stream is kept in a variable so that its position can be read after the outcome: 100 *
  // 1024 + 1 = 102401. The extra byte is what tells a body of exactly the limit from a longer one.
  EXPECT_EQ(read_all(stream.get(), 100 * kKiB).failure, BodyFailure::too_large);
  // The limit and one byte more, not the rest.
  EXPECT_EQ(g_seekable_tell(G_SEEKABLE(stream.get())), static_cast<goffset>(100 * kKiB + 1));
}

}  // namespace
}  // namespace capsule::platform::gtk
