#include "components/opener/opener_plugin.hpp"

#include "base/fatal.hpp"
#include "click_interception_js.hpp"
#include "components/opener/commands.hpp"
#include "components/opener/desktop_opener.hpp"
#include "plugin_api/command_table.hpp"
#include "plugin_api/script_template.hpp"

namespace capsule::opener {

namespace {

using OpenerCommand = Result<void> (*)(const bridge::CommandArgs&, const ScopeSource&,
                                       SystemOpener&);

constexpr bridge::Command<OpenerCommand> kCommands[] = {
    {"open_url", open_url},
    {"open_path", open_path},
    {"reveal_item_in_dir", reveal_item_in_dir},
};

const acl::ScopeConverter<ScopeEntry>& scope_converter() {
  static const acl::ScopeConverter<ScopeEntry> convert = read_scope_entry;
  return convert;
}

}  // namespace

OpenerPlugin::OpenerPlugin(OpenerSettings settings, std::shared_ptr<SystemOpener> opener)
    : settings_(settings), opener_(std::move(opener)) {}

std::optional<std::string> OpenerPlugin::page_script() const {
  if (!settings_.intercept_clicks) return std::nullopt;
  return bridge::with_source_url(embedded::click_interception_js,
                                 "components/opener/click_interception.js");
}

bool OpenerPlugin::handles(std::string_view command) const {
  return bridge::find_command(kCommands, command) != nullptr;
}

void OpenerPlugin::invoke(bridge::InvokeCall call) {
  const Result<void> done = run(call);
  call.reply(done ? bridge::ok_response(nullptr) : bridge::error_response(done.error().message));
}

Result<void> OpenerPlugin::initialise(bridge::PluginContext& context) {
  permissions_ = &context.permissions;
  return {};
}

Result<void> OpenerPlugin::run(const bridge::InvokeCall& call) const {
  const OpenerCommand* command = bridge::find_command(kCommands, call.command);
  if (command == nullptr) return make_error(bridge::command_not_found(call.command));
  const ScopeSource scopes = [&] { return this->scopes(call.grants); };
  return (*command)(call.args(), scopes, *opener_);
}

Result<OpenerScopes> OpenerPlugin::scopes(const std::vector<acl::Grant>& grants) const {
  if (permissions_ == nullptr) fatal("the opener was called before its initialisation");
  return permissions_->with_set([&](const acl::PermissionSet& set) -> Result<OpenerScopes> {
    auto command = set.command_scopes<ScopeEntry>(grants, scope_converter());
    if (!command) return command.error();
    auto global = set.global_scope<ScopeEntry>(kPluginName, scope_converter());
    if (!global) return global.error();
    OpenerScopes all = std::move(*command);
    all.push_back(std::move(*global));
    return all;
  });
}

std::unique_ptr<bridge::Plugin> make_opener_plugin(OpenerSettings settings,
                                                   std::shared_ptr<SystemOpener> opener) {
  if (!opener) opener = std::make_shared<DesktopOpener>(platform::system_desktop());
  return std::make_unique<OpenerPlugin>(settings, std::move(opener));
}

}  // namespace capsule::opener
