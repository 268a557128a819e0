/*
 * Exercises typed access to the arguments of a command call. Each test builds a body, wraps it
 * with the command's name in a CommandArgs and asks for keys by type. A required key yields a
 * value or an error, while an optional one adds a layer for a key that is absent or null. The
 * command name matters only for the error texts, which are compared word for word.
 */
#include "plugin_api/command_args.hpp"

#include <gtest/gtest.h>

#include "host/bridge/event_target.hpp"
#include "tests/unit/host/bridge/json_body.hpp"

namespace capsule::plugin_api {
namespace {

using host::bridge::fakes::json_body;
using nlohmann::json;

TEST(CommandArgs, ReadsTopLevelKeysByType) {
  const InvokeBody body = json_body({{"event", "e"},
                                     {"handler", 7},
                                     {"target", {{"kind", "Window"}, {"label", "main"}}},
                                     {"payload", nullptr},
                                     {"list", {1, {{"b", 2}, {"a", 1}}}}});
  const CommandArgs args("listen", body);
  EXPECT_EQ(*args.required<std::string>("event"), "e");
  EXPECT_EQ(*args.required<std::uint32_t>("handler"), 7u);
  EXPECT_EQ(*args.required<host::bridge::EventTarget>("target"),
            host::bridge::EventTarget::window("main"));
  // The arrow looks inside the result, so has_value() speaks of the inner optional: null and an
  // absent key both succeed with no value.
  EXPECT_FALSE(args.optional<json>("payload")->has_value());
  EXPECT_FALSE(args.optional<json>("absent")->has_value());
  EXPECT_FALSE(args.optional_value("payload")->has_value());
  // Two dereferences: the first opens the result, the second the optional.
  EXPECT_EQ(**args.optional<std::string>("event"), "e");
  // As a value to keep, or as a view to write as it stands.
  EXPECT_EQ(*args.required<json>("list"), json::parse(R"([1,{"a":1,"b":2}])"));
  EXPECT_EQ(args.required<JsonView>("list")->to_json(), R"([1,{"a":1,"b":2}])");
  EXPECT_EQ(args.value("target")->to_json(), R"({"kind":"Window","label":"main"})");
}

TEST(CommandArgs, TheFourArgumentErrors) {
  // One key for each way a u32 can fail: a wrong type, a negative number, and 4294967296, one more
  // than the largest u32.
  const InvokeBody body = json_body({{"handler", "seven"}, {"id", -1}, {"big", 4294967296}});
  const CommandArgs args("listen", body);
  EXPECT_EQ(args.required<std::string>("event").error().message,
            "command listen missing required key event");
  // An empty key gets its own message, not the one for a missing key.
  EXPECT_EQ(args.required<std::string>("").error().message,
            "command listen has an argument with no name with a non-optional value");
  EXPECT_EQ(args.required<std::uint32_t>("handler").error().message,
            "invalid args `handler` for command `listen`: invalid type: string \"seven\", "
            "expected u32");
  EXPECT_EQ(args.required<std::uint32_t>("id").error().message,
            "invalid args `id` for command `listen`: invalid value: integer `-1`, expected u32");
  EXPECT_EQ(args.required<std::uint32_t>("big").error().message,
            "invalid args `big` for command `listen`: invalid value: integer `4294967296`, "
            "expected u32");
  // Optional excuses absence, not a wrong type: a present value that does not convert gives the
  // same error as required.
  EXPECT_EQ(args.optional<std::uint32_t>("handler").error().message,
            "invalid args `handler` for command `listen`: invalid type: string \"seven\", "
            "expected u32");

  // A raw body has bytes and no keys, so even an optional argument is an error here.
  const InvokeBody raw = RawBody{"bytes"};
  const CommandArgs raw_args("open_url", raw);
  EXPECT_EQ(raw_args.required<std::string>("url").error().message,
            "command open_url expected a value for key url but the IPC call used a bytes payload");
  EXPECT_FALSE(raw_args.optional<std::string>("with").ok());
}

// An array body is treated as an object without the key: required reports it missing and optional
// succeeds. This differs from a raw body, where both fail.
TEST(CommandArgs, APayloadThatIsNotAnObjectHasNoKeys) {
  const InvokeBody body = json_body(json::array({1, 2}));
  const CommandArgs args("emit", body);
  EXPECT_EQ(args.required<std::string>("event").error().message,
            "command emit missing required key event");
  EXPECT_TRUE(args.optional<json>("payload").ok());
}

}  // namespace
}  // namespace capsule::plugin_api
