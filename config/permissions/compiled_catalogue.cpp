/*
 * Generates the permission catalogue from static tables of command names. Each table row becomes
 * one manifest, in which every command yields an allowing and a denying permission, and the
 * default members are copied into the default group. Two things fall outside that pattern: the
 * "core" manifest, which has only a default group, and the opener's extra permission for
 * addresses, added after the loop. The catalogue only describes what can be granted; it grants
 * nothing itself.
 */
#include "config/permissions/compiled_catalogue.hpp"

#include <span>

namespace capsule::config::permissions {

namespace {

// Each key's commands give it an "allow-" and a "deny-" permission apiece; the default group
// lists its members in the order they are stored.
struct KeySource {
  // Becomes the catalogue key as it stands, and is the prefix other groups use to refer to this
  // one, as in "core:app:default".
  std::string_view key;
  // Command names spelled with underscores; permission_name derives the hyphenated permission
  // names from them.
  std::span<const std::string_view> commands;
  // Complete permission identifiers, already hyphenated and prefixed. They are copied as they
  // stand, so renaming a command above means changing its member here too.
  std::span<const std::string_view> default_members;
};

// These 14 commands give 28 permissions.
constexpr std::string_view kAppCommands[] = {
    "app_hide", "app_show", "bundle_type", "default_window_icon", "fetch_data_store_identifiers",
    "identifier", "name", "register_listener", "remove_data_store", "remove_listener",
    "set_app_theme", "set_dock_visibility", "shell_version", "version",
};

// Half of the commands, 7 of 14. Left out are, among others, hiding and showing the app, its theme
// and the data store commands.
constexpr std::string_view kAppDefaults[] = {
    "allow-version", "allow-name", "allow-shell-version", "allow-identifier", "allow-bundle-type",
    "allow-register-listener", "allow-remove-listener",
};

// "emit_to" here gives "allow-emit-to" and "deny-emit-to".
constexpr std::string_view kEventCommands[] = {
    "emit", "emit_to", "listen", "unlisten",
};

// Covers all four commands, in an order of its own; the order of the command table does not carry
// over.
constexpr std::string_view kEventDefaults[] = {
    "allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to",
};

constexpr std::string_view kImageCommands[] = {
    "from_bytes", "from_path", "new", "rgba", "size",
};

// Covers all five commands.
constexpr std::string_view kImageDefaults[] = {
    "allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size",
};

constexpr std::string_view kMenuCommands[] = {
    "append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
    "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
    "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
    "set_checked", "set_enabled", "set_icon", "set_text", "text",
};

// Covers all 22 commands, so a new menu command needs an entry here to be part of the default.
constexpr std::string_view kMenuDefaults[] = {
    "allow-new", "allow-append", "allow-prepend", "allow-insert", "allow-remove", "allow-remove-at",
    "allow-items", "allow-get", "allow-popup", "allow-create-default", "allow-set-as-app-menu",
    "allow-set-as-window-menu", "allow-text", "allow-set-text", "allow-is-enabled",
    "allow-set-enabled", "allow-set-accelerator", "allow-set-as-windows-menu-for-nsapp",
    "allow-set-as-help-menu-for-nsapp", "allow-is-checked", "allow-set-checked", "allow-set-icon",
};

constexpr std::string_view kPathCommands[] = {
    "basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
    "resolve_directory",
};

// Covers all eight commands.
constexpr std::string_view kPathDefaults[] = {
    "allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join", "allow-dirname",
    "allow-extname", "allow-basename", "allow-is-absolute",
};

constexpr std::string_view kResourcesCommands[] = {
    "close",
};

constexpr std::string_view kResourcesDefaults[] = {
    "allow-close",
};

constexpr std::string_view kTrayCommands[] = {
    "get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
    "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible",
};

// Covers all 11 commands.
constexpr std::string_view kTrayDefaults[] = {
    "allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu",
    "allow-set-tooltip", "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path",
    "allow-set-icon-as-template", "allow-set-show-menu-on-left-click",
};

constexpr std::string_view kWebviewCommands[] = {
    "clear_all_browsing_data", "create_webview", "create_webview_window", "get_all_webviews",
    "internal_toggle_devtools", "print", "reparent", "set_webview_auto_resize",
    "set_webview_background_color", "set_webview_focus", "set_webview_position", "set_webview_size",
    "set_webview_zoom", "webview_close", "webview_hide", "webview_position", "webview_show",
    "webview_size",
};

// Only 4 of 18 commands: listing web views, reading position and size, and the devtools toggle.
// Creating, closing, moving or resizing a web view needs a permission named outside this group.
constexpr std::string_view kWebviewDefaults[] = {
    "allow-get-all-webviews", "allow-webview-position", "allow-webview-size",
    "allow-internal-toggle-devtools",
};

constexpr std::string_view kWindowCommands[] = {
    "available_monitors", "center", "close", "create", "current_monitor", "cursor_position",
    "destroy", "get_all_windows", "hide", "inner_position", "inner_size",
    "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated", "is_enabled",
    "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable",
    "is_minimized", "is_resizable", "is_visible", "maximize", "minimize", "monitor_from_point",
    "outer_position", "outer_size", "primary_monitor", "request_user_attention", "scale_factor",
    "set_always_on_bottom", "set_always_on_top", "set_background_color", "set_badge_count",
    "set_badge_label", "set_closable", "set_content_protected", "set_cursor_grab",
    "set_cursor_icon", "set_cursor_position", "set_cursor_visible", "set_decorations",
    "set_effects", "set_enabled", "set_focus", "set_focusable", "set_fullscreen", "set_icon",
    "set_ignore_cursor_events", "set_max_size", "set_maximizable", "set_min_size",
    "set_minimizable", "set_overlay_icon", "set_position", "set_progress_bar", "set_resizable",
    "set_shadow", "set_simple_fullscreen", "set_size", "set_size_constraints", "set_skip_taskbar",
    "set_theme", "set_title", "set_title_bar_style", "set_visible_on_all_workspaces", "show",
    "start_dragging", "start_resize_dragging", "theme", "title", "toggle_maximize", "unmaximize",
    "unminimize",
};

// Nearly all of these read state, such as size, title or monitors; internal_toggle_maximize is the
// one that changes a window. Setters, "create", "close" and "destroy" are left out.
constexpr std::string_view kWindowDefaults[] = {
    "allow-get-all-windows", "allow-scale-factor", "allow-inner-position", "allow-outer-position",
    "allow-inner-size", "allow-outer-size", "allow-is-fullscreen", "allow-is-minimized",
    "allow-is-maximized", "allow-is-focused", "allow-is-decorated", "allow-is-resizable",
    "allow-is-maximizable", "allow-is-minimizable", "allow-is-closable", "allow-is-visible",
    "allow-is-enabled", "allow-title", "allow-current-monitor", "allow-primary-monitor",
    "allow-monitor-from-point", "allow-available-monitors", "allow-cursor-position", "allow-theme",
    "allow-is-always-on-top", "allow-internal-toggle-maximize",
};

constexpr std::string_view kOpenerCommands[] = {
    "open_path", "open_url", "reveal_item_in_dir",
};

// Leaves out "allow-open-path", so opening paths is not part of the default. The last member
// matches no command in the table above; default_urls supplies it.
constexpr std::string_view kOpenerDefaults[] = {
    "allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls",
};

// Row order has no effect, because the catalogue is a sorted map. Keys must be unique: a second
// row with the same key would replace the first row's default group while adding to the same
// manifest.
constexpr KeySource kKeys[] = {
    {"core:app", kAppCommands, kAppDefaults},
    {"core:event", kEventCommands, kEventDefaults},
    {"core:image", kImageCommands, kImageDefaults},
    {"core:menu", kMenuCommands, kMenuDefaults},
    {"core:path", kPathCommands, kPathDefaults},
    {"core:resources", kResourcesCommands, kResourcesDefaults},
    {"core:tray", kTrayCommands, kTrayDefaults},
    {"core:webview", kWebviewCommands, kWebviewDefaults},
    {"core:window", kWindowCommands, kWindowDefaults},
    {"opener", kOpenerCommands, kOpenerDefaults},
};

// Key "core" has no permissions of its own; its default group gathers the built-in ones.
constexpr std::string_view kCoreDefaults[] = {
    "core:path:default",      "core:event:default", "core:window:default",
    "core:webview:default",   "core:app:default",   "core:image:default",
    "core:resources:default", "core:menu:default",  "core:tray:default",
};

// Copies the members into strings the group owns. The result goes into the manifest's
// default_group field, not its map of named groups.
PermissionGroup default_group(std::span<const std::string_view> members) {
  return {"default", "", std::vector<std::string>(members.begin(), members.end())};
}

// The key is a separate copy, so the stored permission keeps its own identifier when it is moved
// in. emplace leaves an existing entry untouched, so with equal identifiers the first one added
// wins.
void add(Manifest& manifest, Permission permission) {
  std::string identifier = permission.identifier;
  manifest.permissions.emplace(std::move(identifier), std::move(permission));
}

// The opener's permission that no command carries: the addresses it may open by default.
Permission default_urls() {
  // Each address becomes an object of its own, such as {"url": "tel:*"}, the same shape as a scope
  // entry in a grant's tables.
  std::vector<ScopeValue> urls;
  for (const char* url : {"mailto:*", "tel:*", "http://*", "https://*"}) {
    urls.push_back(ScopeValue::object({{"url", url}}));
  }
  // Both command lists stay empty and scope_deny stays absent; the permission holds scope entries
  // only.
  return {.identifier = "allow-default-urls", .scope_allow = std::move(urls)};
}

}  // namespace

// Only underscores change: "remove_at" becomes "remove-at" and "center" stays as it is. The
// "allow-" or "deny-" prefix is left to the caller.
std::string permission_name(std::string_view command) {
  std::string name(command);
  for (char& c : name) {
    if (c == '_') c = '-';
  }
  return name;
}

PermissionCatalogue compiled_catalogue() {
  PermissionCatalogue catalogue;
  // Indexing creates the manifest. Its members are full "key:default" references, since the groups
  // they name belong to other keys.
  catalogue["core"].default_group = default_group(kCoreDefaults);
  for (const KeySource& source : kKeys) {
    Manifest& manifest = catalogue[std::string(source.key)];
    manifest.default_group = default_group(source.default_members);
    for (std::string_view command : source.commands) {
      // For "open_url" the name is "open-url". The permissions are then "allow-open-url" and
      // "deny-open-url", but their command lists hold "open_url" with its underscore, the form in
      // which commands are named in the tables.
      const std::string name = permission_name(command);
      add(manifest, {.identifier = "allow-" + name, .allowed_commands = {std::string(command)}});
      add(manifest, {.identifier = "deny-" + name, .denied_commands = {std::string(command)}});
    }
  }
  // The loop has already made this manifest with six permissions, two for each of three commands;
  // this is the seventh.
  add(catalogue["opener"], default_urls());
  return catalogue;
}

}  // namespace capsule::config::permissions
