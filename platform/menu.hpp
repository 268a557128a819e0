#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace capsule::platform {

struct Accelerator {
  std::string key;  // the toolkit's key name: "c", "F11", "q"
  bool control = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
};

struct MenuEntry {
  bool separator = false;
  std::string label;  // "&" marks the mnemonic, "&&" is a literal "&"
  std::optional<Accelerator> accelerator;
  std::function<void()> on_activate;
};

struct MenuBarMenu {
  std::string title;  // same marker rules as MenuEntry::label
  std::vector<MenuEntry> entries;
};

using MenuBar = std::vector<MenuBarMenu>;

struct AboutInfo {
  std::string name;
  std::optional<std::string> version;
  std::optional<std::string> copyright;
  std::optional<std::string> comments;
  std::optional<std::string> website;
};

}  // namespace capsule::platform
