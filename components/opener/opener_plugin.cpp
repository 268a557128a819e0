/*
 * Connects the opener's commands to the plugin interface. A call goes from invoke to run, which
 * finds the command in a table and gives it the opener and a function that fetches scopes on
 * demand. That function asks the permission gate stored by initialise, so initialise has to come
 * before a command that reads scopes. The command finishes before invoke sends its reply.
 */
#include "components/opener/opener_plugin.hpp"

#include "base/fatal.hpp"
#include "base/script_template.hpp"
#include "click_interception_js.hpp"
#include "components/opener/commands.hpp"
#include "components/opener/desktop_opener.hpp"
#include "plugin_api/command_table.hpp"

namespace capsule::components::opener {

namespace {

using OpenerCommand = Result<void> (*)(const plugin_api::CommandArgs&, const ScopeSource&,
                                       SystemOpener&);

// Both handles() and run() look names up in this table, so they agree on which commands exist.
constexpr plugin_api::Command<OpenerCommand> kCommands[] = {
    {"open_url", open_url},
    {"open_path", open_path},
    {"reveal_item_in_dir", reveal_item_in_dir},
};

const config::permissions::ScopeConverter<ScopeEntry>& scope_converter() {
  static const config::permissions::ScopeConverter<ScopeEntry> convert = read_scope_entry;
  return convert;
}

}  // namespace

// The opener must not be null, because run() dereferences it without a check.
OpenerPlugin::OpenerPlugin(OpenerSettings settings, std::shared_ptr<SystemOpener> opener)
    : settings_(settings), opener_(std::move(opener)) {}

std::optional<std::string> OpenerPlugin::page_script() const {
  if (!settings_.intercept_clicks) return std::nullopt;
  return with_source_url(embedded::click_interception_js,
                         "components/opener/click_interception.js");
}

bool OpenerPlugin::handles(std::string_view command) const {
  return plugin_api::find_command(kCommands, command) != nullptr;
}

void OpenerPlugin::invoke(plugin_api::InvokeCall call) {
  const Result<void> done = run(call);
  // Success carries no data, so the reply is a JSON null; a failure carries the error's message.
  call.reply(done ? plugin_api::ok_response(nullptr)
                  : plugin_api::error_response(done.error().message));
}

Result<void> OpenerPlugin::initialise(plugin_api::PluginContext& context) {
  // Only the address is kept, so the gate must stay alive for as long as commands can run.
  permissions_ = &context.permissions;
  return {};
}

Result<void> OpenerPlugin::run(const plugin_api::InvokeCall& call) const {
  const OpenerCommand* command = plugin_api::find_command(kCommands, call.command);
  if (command == nullptr) return make_error(plugin_api::command_not_found(call.command));
  // Captures the call by reference, which holds because the command is done with it before run()
  // returns.
  const ScopeSource scopes = [&] { return this->scopes(call.grants); };
  return (*command)(call.args(), scopes, *opener_);
}

Result<OpenerScopes> OpenerPlugin::scopes(
    const std::vector<config::permissions::Grant>& grants) const {
  if (permissions_ == nullptr) fatal("the opener was called before its initialisation");
  return permissions_->with_set(
      [&](const config::permissions::PermissionSet& set) -> Result<OpenerScopes> {
        // A scope that cannot be read fails the whole lookup; skipping it could lose a deny entry.
        auto command = set.command_scopes<ScopeEntry>(grants, scope_converter());
        if (!command) return command.error();
        auto global = set.global_scope<ScopeEntry>(kPluginName, scope_converter());
        if (!global) return global.error();
        OpenerScopes all = std::move(*command);
        all.push_back(std::move(*global));
        return all;
      });
}

std::unique_ptr<plugin_api::Plugin> make_opener_plugin(OpenerSettings settings,
                                                       std::shared_ptr<SystemOpener> opener) {
  if (!opener) opener = std::make_shared<DesktopOpener>(platform::system_desktop());
  return std::make_unique<OpenerPlugin>(settings, std::move(opener));
}

}  // namespace capsule::components::opener
