/*
 * Connects the opener's commands to the plugin bridge. A call goes through invoke to run, which
 * picks the command function and gives it a callback for the scopes; the function's result becomes
 * the single reply. The callback reads the permission gate stored by initialise, so initialise has
 * to come before any command that checks scopes.
 */
#include "components/opener/opener_plugin.hpp"

#include <algorithm>
#include <array>

#include "base/fatal.hpp"
#include "click_interception_js.hpp"
#include "components/opener/commands.hpp"
#include "components/opener/desktop_opener.hpp"
#include "plugin_api/script_template.hpp"

namespace capsule::opener {

namespace {

// Has to agree with the branches in run: a name listed here without a branch there would be
// accepted and then answered with "not found".
constexpr std::array<std::string_view, 3> kCommands = {"open_url", "open_path",
                                                       "reveal_item_in_dir"};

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
  return std::find(kCommands.begin(), kCommands.end(), command) != kCommands.end();
}

void OpenerPlugin::invoke(bridge::InvokeCall call) {
  const Result<void> done = run(call);
  // Success carries no data, so the page receives null; a failure carries only the message.
  call.reply(done ? bridge::ok_response(nullptr) : bridge::error_response(done.error().message));
}

Result<void> OpenerPlugin::initialise(bridge::PluginContext& context) {
  // Only the address is kept, so the gate must outlive this plugin.
  permissions_ = &context.permissions;
  return {};
}

Result<void> OpenerPlugin::run(const bridge::InvokeCall& call) const {
  const bridge::CommandArgs args = call.args();
  // Evaluated when a command asks for it, so a call with bad arguments fails before any scope is
  // read. It refers to `call`, and so must not be kept beyond this function.
  const ScopeSource scopes = [&] { return this->scopes(call.grants); };
  if (call.command == "open_url") return open_url(args, scopes, *opener_);
  if (call.command == "open_path") return open_path(args, scopes, *opener_);
  if (call.command == "reveal_item_in_dir") return reveal_item_in_dir(args, scopes, *opener_);
  return make_error("Command " + call.command + " not found");
}

Result<OpenerScopes> OpenerPlugin::scopes(const std::vector<acl::Grant>& grants) const {
  if (permissions_ == nullptr) fatal("the opener was called before its initialisation");
  // Both lookups run inside one with_set callback and so read the same permission set. An error in
  // either fails the whole call instead of continuing with part of the scopes.
  return permissions_->with_set([&](const acl::PermissionSet& set) -> Result<OpenerScopes> {
    auto command = set.command_scopes<ScopeEntry>(grants, scope_converter());
    if (!command) return command.error();
    auto global = set.global_scope<ScopeEntry>(kPluginName, scope_converter());
    if (!global) return global.error();
    OpenerScopes all = std::move(*command);
    // The global scope becomes one more element after those of the grants.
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
