#pragma once

#include <string_view>

#include "plugin_api/plugin.hpp"

namespace capsule::testing {

// Plugin "key": `own` answers with the invoke key its call carried, for tests that send the
// ipc scheme requests of their own that must pass the key check. The program has nothing like
// it: there a page cannot learn its key.
class KeyPlugin final : public plugin_api::Plugin {
 public:
  std::string_view name() const override { return "key"; }
  bool handles(std::string_view command) const override { return command == "own"; }
  bool answers_at_once(std::string_view command) const override { return handles(command); }
  void invoke(plugin_api::InvokeCall call) override {
    call.reply(plugin_api::ok_response(call.request.invoke_key));
  }
};

}  // namespace capsule::testing
