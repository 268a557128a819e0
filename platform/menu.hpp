#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The application menu as the host models it and every backend receives it: items by role, with
// shortcuts in the model's own terms (Command+Q), and which submenus the system fills. Each
// backend maps roles to its own items and keys and carries their actions out itself.
namespace capsule::platform {

// The predefined items whose action the system carries out.
enum class Role {
  copy,
  cut,
  paste,
  select_all,
  undo,
  redo,
  minimize,
  maximize,  // "Zoom"
  fullscreen,
  hide,
  hide_others,
  show_all,
  close_window,  // like the window's close button: the close request comes first
  quit,          // ends the event loop at once, with no close request; the status is 0
  about,         // the application's About panel
  services,
  bring_all_to_front,
};

inline constexpr Role kAllRoles[] = {
    Role::copy,
    Role::cut,
    Role::paste,
    Role::select_all,
    Role::undo,
    Role::redo,
    Role::minimize,
    Role::maximize,
    Role::fullscreen,
    Role::hide,
    Role::hide_others,
    Role::show_all,
    Role::close_window,
    Role::quit,
    Role::about,
    Role::services,
    Role::bring_all_to_front,
};

// A key as keyboards label it: a letter A–Z or a function key F1–F35.
class Key {
 public:
  enum class Kind : std::uint8_t { letter, function };

  // Lower-case letters name the same key as upper-case ones.
  static constexpr Key letter(char c) {
    return Key(Kind::letter, static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  static constexpr Key function(int number) {
    return Key(Kind::function, static_cast<std::uint8_t>(number));
  }

  constexpr Kind kind() const { return kind_; }
  // The upper-case letter of a letter key.
  constexpr char letter() const { return static_cast<char>(code_); }
  // N of the function key FN.
  constexpr int function_number() const { return code_; }

  friend constexpr bool operator==(const Key&, const Key&) = default;

 private:
  constexpr Key(Kind kind, std::uint8_t code) : kind_(kind), code_(code) {}

  Kind kind_;
  std::uint8_t code_;
};

// `primary` is the platform's command modifier: Command on macOS, Ctrl on Linux. `control` is
// the Control key itself, which on macOS is a modifier of its own beside Command.
struct Modifiers {
  bool primary = false;
  bool control = false;
  bool alt = false;  // Option on macOS
  bool shift = false;

  friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;
};

struct Shortcut {
  Modifiers modifiers;
  Key key;

  friend constexpr bool operator==(const Shortcut&, const Shortcut&) = default;
};

// Straight RGBA pixels, four bytes a pixel, rows top to bottom.
struct AboutIcon {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const AboutIcon&, const AboutIcon&) = default;
};

// What the About panel shows; an entry left out is taken from the application bundle where the
// system has it. Authors, comments, license and website are not shown on macOS; GTK shows no
// short version and no credits, and authors there would add a Credits page.
struct AboutData {
  std::optional<std::string> name;
  std::optional<std::string> version;
  std::optional<std::string> short_version;
  std::optional<std::string> copyright;
  std::optional<std::string> credits;
  std::optional<std::vector<std::string>> authors;
  std::optional<std::string> comments;
  std::optional<std::string> license;
  std::optional<std::string> website;
  std::optional<AboutIcon> icon;

  friend bool operator==(const AboutData&, const AboutData&) = default;
};

// A separator, an item of a role, or a custom item, whose action is the host's. Titles mark
// their mnemonic with "&" before the letter ("&&" is a literal "&"); backends turn the markers
// into their own syntax.
struct MenuItem {
  std::optional<Role> role;
  std::string title;
  std::optional<Shortcut> shortcut;
  std::optional<AboutData> about;  // only on an About item, and optional there too
  // A custom item's action, run on the main thread; empty for role items and separators.
  std::function<void()> on_activate;

  static MenuItem separator() { return {}; }

  bool is_separator() const { return !role && !on_activate; }
};

// The identifiers of the submenus the system fills or searches: the window list and the help
// search. GTK has neither and shows them as they are.
inline constexpr std::string_view kWindowMenuId = "__shell_window_menu__";
inline constexpr std::string_view kHelpMenuId = "__shell_help_menu__";

struct Submenu {
  std::string title;  // with mnemonic markers, like item titles
  bool enabled = true;
  std::vector<MenuItem> items;
  std::optional<std::string> identifier;
};

// Plain data: it may be built on any thread and is handed to the application (application.hpp).
struct Menu {
  std::vector<Submenu> submenus;
};

// Index of the first submenu carrying `identifier`, if any.
std::optional<std::size_t> find_submenu(const Menu& menu, std::string_view identifier);

}  // namespace capsule::platform
