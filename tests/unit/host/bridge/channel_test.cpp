/*
 * Checks how a channel numbers its messages and gets them to a page: small bodies are written into
 * the script itself, larger ones wait in a queue under an id that the script fetches. Fixture
 * tests share one fake web view and one queue among their channels, and read both to see the two
 * halves of a send. A channel writes its end script when its last copy is destroyed, so tests that
 * look for it put their channels in a block. The remaining tests pin the script texts and the way
 * queue ids are handed out.
 */
#include "host/bridge/channel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>

#include "tests/unit/host/bridge/json_body.hpp"
#include "tests/unit/plugin_api/fake_webview.hpp"

namespace capsule::host::bridge {
namespace {

using nlohmann::json;

class ChannelTest : public ::testing::Test {
 protected:
  // Each call makes a separate channel with its own message counter. It is built directly in the
  // caller's variable, so no temporary dies on the way and writes an end script.
  Channel channel(std::uint32_t id = 77) { return Channel(webview_, id, queue_); }

  std::shared_ptr<plugin_api::fakes::FakeWebview> webview_ =
      std::make_shared<plugin_api::fakes::FakeWebview>();
  std::shared_ptr<ChannelDataQueue> queue_ = std::make_shared<ChannelDataQueue>();
};

TEST_F(ChannelTest, ChannelIdsFromArguments) {
  // A leading plus sign is accepted in front of the number.
  const plugin_api::JsonDocument argument = fakes::json_body("__CHANNEL__:+42");
  const auto made = Channel::from_argument(argument.value(), webview_, queue_);
  ASSERT_TRUE(made.ok());
  EXPECT_EQ(made->id(), 42u);

  // The prefix is matched by case and checked before the number. 4294967296 is one more than a
  // 32-bit id can hold, so it is refused, not wrapped to 0. A value that is no string is quoted in
  // the message as its JSON text.
  struct Case {
    json value;
    const char* reason;
  } cases[] = {
      {json("42"), "invalid channel string"},
      {json("__channel__:42"), "invalid channel string"},
      {json("__CHANNEL__:"), "invalid channel ID"},
      {json("__CHANNEL__:-1"), "invalid channel ID"},
      {json("__CHANNEL__:4294967296"), "invalid channel ID"},
      {json(42), "invalid channel value `42`, expected a string in the `__CHANNEL__:ID` format"},
      {json{{"id", 1}},
       R"(invalid channel value `{"id":1}`, expected a string in the `__CHANNEL__:ID` format)"},
  };
  for (const auto& c : cases) {
    const plugin_api::JsonDocument value = fakes::json_body(c.value);
    const auto parsed = Channel::from_argument(value.value(), webview_, queue_);
    ASSERT_FALSE(parsed.ok()) << c.value;
    EXPECT_EQ(parsed.error().message, c.reason);
  }
}

TEST_F(ChannelTest, SmallBodiesGoInlineAndLargeOnesThroughTheQueue) {
  // `size` includes the two quotes, so 8191 means 8189 letters. It must be at least 2, or the
  // subtraction would wrap.
  const auto json_of = [](std::size_t size) {
    return plugin_api::ResponseBody::json_text("\"" + std::string(size - 2, 'j') + "\"");
  };
  const auto raw_of = [](std::size_t size) {
    return plugin_api::ResponseBody::raw(std::string(size, 'r'));
  };
  // Each pair sits on either side of a limit: JSON text goes inline below 8192 bytes, raw bytes
  // below 1024.
  struct Case {
    plugin_api::ResponseBody body;
    bool inline_expected;
  } cases[] = {
      {json_of(8191), true},
      {json_of(8192), false},
      {raw_of(1023), true},
      {raw_of(1024), false},
  };
  {
    Channel sender = channel();
    for (auto& c : cases) {
      const plugin_api::ResponseBody body = c.body;
      ASSERT_TRUE(sender.send(c.body).ok());
      // Asks the size rule directly as well, so that it is seen to agree with the scripts checked
      // below.
      EXPECT_EQ(channel_body_inline(body), c.inline_expected);
    }
    const auto scripts = webview_->scripts();
    // One script for each send and no end script yet, because `sender` is still alive.
    ASSERT_EQ(scripts.size(), 4u);
    EXPECT_EQ(scripts[0], inline_message_script(77, 0, cases[0].body));
    // Two counters are at work. The message index counts every send, so the queued bodies are
    // messages 1 and 3, while the queue counts just what it holds and gives them ids 0 and 1.
    EXPECT_EQ(scripts[1], queued_message_script(77, 1, plugin_api::ResponseBody::Kind::json, 0));
    EXPECT_EQ(scripts[2], inline_message_script(77, 2, cases[2].body));
    EXPECT_EQ(scripts[3], queued_message_script(77, 3, plugin_api::ResponseBody::Kind::raw, 1));
  }
  // Letting go of the last copy ends the channel with the number of sends.
  const auto scripts = webview_->scripts();
  ASSERT_EQ(scripts.size(), 5u);
  // The end carries 4, one past the last message's index of 3.
  EXPECT_EQ(scripts[4], channel_end_script(77, 4));

  EXPECT_EQ(queue_->take(0), cases[1].body);
  EXPECT_EQ(queue_->take(1), cases[3].body);
  // Taking a body removes it, so the same id finds nothing the second time.
  EXPECT_FALSE(queue_->take(1));
}

TEST_F(ChannelTest, CopiesShareOneCounterAndOneEnd) {
  {
    Channel first = channel(5);
    // The copy continues the same count, so its message gets index 1. The block destroys both
    // channels, yet one end script follows.
    Channel second = first;
    ASSERT_TRUE(first.send(plugin_api::ResponseBody::json_text("1")).ok());
    ASSERT_TRUE(second.send(plugin_api::ResponseBody::json_text("2")).ok());
  }
  EXPECT_EQ(webview_->scripts(),
            (std::vector<std::string>{
                inline_message_script(5, 0, plugin_api::ResponseBody::json_text("1")),
                inline_message_script(5, 1, plugin_api::ResponseBody::json_text("2")),
                channel_end_script(5, 2)}));
}

TEST_F(ChannelTest, ABodyNoPageCanFetchIsNotKept) {
  webview_->set_gone();
  Channel sender = channel();
  // 4096 raw bytes are over the inline limit, so this body would have to go through the queue.
  EXPECT_FALSE(sender.send(plugin_api::ResponseBody::raw(std::string(4096, 'x'))).ok());
  // A new queue's first id is 0, so an empty result here shows that the failed send left no body
  // behind.
  EXPECT_FALSE(queue_->take(0));
}

TEST(ChannelScripts, Forms) {
  EXPECT_EQ(inline_message_script(3, 1, plugin_api::ResponseBody::json_text("[1]")),
            "window.__SHELL_INTERNALS__.runCallback(3, { message: [1], index: 1 })");
  // Raw bytes are written as decimal numbers in a typed array, and the page receives its buffer.
  EXPECT_EQ(inline_message_script(3, 2, plugin_api::ResponseBody::raw("\x01\x02")),
            "window.__SHELL_INTERNALS__.runCallback(3, { message: new Uint8Array([1,2]).buffer, "
            "index: 2 })");
  EXPECT_EQ(channel_end_script(3, 9),
            "window.__SHELL_INTERNALS__.runCallback(3, { end: true, index: 9 })");
  // The arguments are callback 3, message index 4, the body's kind and queue id 12. The id travels
  // in a header, so it is written as a string.
  const std::string queued = queued_message_script(3, 4, plugin_api::ResponseBody::Kind::json, 12);
  EXPECT_NE(queued.find(R"(invoke("plugin:__SHELL_CHANNEL__|fetch", null, {)"), std::string::npos)
      << queued;
  EXPECT_NE(queued.find(R"({ 'Shell-Channel-Id': "12" })"), std::string::npos);
  EXPECT_NE(queued.find("runCallback(3, {\n      message,\n      index: 4,"), std::string::npos);
  // The kind is fixed in the script as a constant: false for JSON, true for raw, where the answer
  // is expected to be an ArrayBuffer.
  EXPECT_NE(queued.find("false && !(response instanceof ArrayBuffer)"), std::string::npos);
  EXPECT_NE(queued_message_script(3, 4, plugin_api::ResponseBody::Kind::raw, 12)
                .find("true && !(response instanceof ArrayBuffer)"),
            std::string::npos);
  EXPECT_NE(queued.find(".catch(console.error)"), std::string::npos);
}

TEST(ChannelDataQueue, IdsCountUpAndEachBodyIsTakenOnce) {
  ChannelDataQueue queue;
  EXPECT_EQ(queue.push(plugin_api::ResponseBody::json_text("1")), 0u);
  EXPECT_EQ(queue.push(plugin_api::ResponseBody::raw("2")), 1u);
  EXPECT_EQ(queue.take(1), plugin_api::ResponseBody::raw("2"));
  EXPECT_FALSE(queue.take(1));
  EXPECT_EQ(queue.take(0), plugin_api::ResponseBody::json_text("1"));
  // Ids 0 and 1 are free again by now, but the count goes on to 2, so an old id does not soon name
  // a new body.
  EXPECT_EQ(queue.push(plugin_api::ResponseBody::json_text("3")), 2u);
}

TEST(ChannelDataQueue, IdsWrapPastTheLargestU32) {
  // The constructor argument is the first id to hand out. The one after the largest 32-bit value
  // is 0.
  ChannelDataQueue queue(UINT32_MAX);
  EXPECT_EQ(queue.push(plugin_api::ResponseBody::json_text("1")), UINT32_MAX);
  EXPECT_EQ(queue.push(plugin_api::ResponseBody::json_text("2")), 0u);
  EXPECT_EQ(queue.take(UINT32_MAX), plugin_api::ResponseBody::json_text("1"));
  EXPECT_EQ(queue.take(0), plugin_api::ResponseBody::json_text("2"));
}

TEST(ChannelDataQueue, IdsStillInUseAreSkipped) {
  // The search starts at the largest value less one and passes that, the largest and 0, all in
  // use, to reach 1. The next call skips 2 and gives 3, and the one after that gives 4.
  const std::set<std::uint32_t> waiting{UINT32_MAX - 1, UINT32_MAX, 0, 2};
  const auto in_use = [&waiting](std::uint32_t id) { return waiting.contains(id); };
  std::atomic<std::uint32_t> counter{UINT32_MAX - 1};
  EXPECT_EQ(next_free_id(counter, in_use), 1u);
  EXPECT_EQ(next_free_id(counter, in_use), 3u);
  EXPECT_EQ(next_free_id(counter, in_use), 4u);
}

}  // namespace
}  // namespace capsule::host::bridge
