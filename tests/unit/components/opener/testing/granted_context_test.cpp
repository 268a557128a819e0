/*
 * Takes a ready-made context through the two stages of a page's call. The permission gate first
 * decides by command, window label and origin; the plugin then judges each URL with the grants
 * that the gate handed back. A gate that refuses the main window therefore ends the test before
 * the plugin is built. A fake opener records what gets through.
 */
#include "components/opener/testing/granted_context.hpp"

#include <gtest/gtest.h>

#include "components/opener/opener_plugin.hpp"
#include "tests/unit/components/opener/bridge_services.hpp"
#include "tests/unit/components/opener/fake_opener.hpp"
#include "tests/unit/host/bridge/json_body.hpp"

namespace capsule::components::opener {
namespace {

using testing::FakeOpener;

// The test host's "opener-granted" context admits the main window's page and scopes it as
// test_opener.py expects.
TEST(OpenerGrantedContext, AdmitsTheMainPageWithTheScopesTheEndToEndTestExpects) {
  config::AppContext context = testing::opener_granted_context();
  const auto& start = std::get<config::ExternalUrl>(context.config.app.windows.front().url).url;
  // The Origin header of the page's calls: no path.
  const config::permissions::Origin origin =
      config::permissions::RemoteOrigin{*parse_url(start.origin())};
  // Moving the permissions out leaves the config half of the context in place, and `start` refers
  // into that half.
  config::permissions::PermissionGate gate(std::move(context.permissions));
  const auto decision = gate.decide(
      "plugin:opener|open_url", [] { return "main"; }, "main", origin);
  ASSERT_TRUE(decision.grants);
  EXPECT_FALSE(gate.decide(
                       "plugin:opener|open_url", [] { return "other"; }, "other", origin)
                   .grants);

  auto opener = std::make_shared<FakeOpener>();
  OpenerPlugin plugin({}, opener);
  testing::BridgeServices services(gate);
  ASSERT_TRUE(plugin.initialise(services.context).ok());
  const auto open = [&](const char* url) {
    std::string answer;
    plugin_api::InvokeRequest request;
    request.body = host::bridge::fakes::json_body({{"url", url}});
    // The answer is read as soon as invoke returns, so the responder has to have run by then.
    plugin.invoke({std::move(request), "open_url", nullptr, *decision.grants,
                   [&answer](plugin_api::InvokeResponse response) {
                     answer = std::holds_alternative<plugin_api::ResponseBody>(response)
                                  ? std::get<plugin_api::ResponseBody>(response).data
                                  : std::get<plugin_api::InvokeError>(response).json;
                   }});
    return answer;
  };
  EXPECT_EQ(open("https://allowed.example/a"), "null");
  EXPECT_EQ(open("mailto:someone@example.com"), "null");
  EXPECT_EQ(
      open("https://allowed.example/private/a"),
      R"("opening URL https://allowed.example/private/a is not allowed by the opener scope")");
  // Two of the three calls were let through, and the refused one must not have reached the opener.
  EXPECT_EQ(opener->opened.size(), 2u);
}

}  // namespace
}  // namespace capsule::components::opener
