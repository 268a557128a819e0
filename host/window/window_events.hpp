#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"

namespace capsule::host::window_events {

inline constexpr std::string_view kResize = "shell://resize";
inline constexpr std::string_view kMove = "shell://move";
inline constexpr std::string_view kCloseRequested = "shell://close-requested";
inline constexpr std::string_view kDestroyed = "shell://destroyed";
inline constexpr std::string_view kFocus = "shell://focus";
inline constexpr std::string_view kBlur = "shell://blur";
inline constexpr std::string_view kScaleChange = "shell://scale-change";
inline constexpr std::string_view kThemeChanged = "shell://theme-changed";
inline constexpr std::string_view kDragEnter = "shell://drag-enter";
inline constexpr std::string_view kDragOver = "shell://drag-over";
inline constexpr std::string_view kDragDrop = "shell://drag-drop";
inline constexpr std::string_view kDragLeave = "shell://drag-leave";
inline constexpr std::string_view kWindowCreated = "shell://window-created";
inline constexpr std::string_view kWebviewCreated = "shell://webview-created";

nlohmann::json size_payload(platform::PhysicalSize size);
nlohmann::json position_payload(platform::PhysicalPosition position);
nlohmann::json scale_change_payload(double scale_factor, platform::PhysicalSize size);
nlohmann::json theme_payload(platform::Theme theme);
nlohmann::json created_payload(std::string_view label);

struct DragEventMessage {
  std::string_view event;
  nlohmann::json payload;
};

// The event and payload of one drag phase: paths with the position on enter and
// drop, the position alone on over, null on leave. Positions are web view points.
DragEventMessage drag_message(const platform::DragEvent& drag);

// Turns the frame corner the window system reports into move events: rounded to
// physical pixels, and reported only when that corner changed.
class MoveTracker {
 public:
  std::optional<platform::PhysicalPosition> moved(double physical_x, double physical_y);

 private:
  std::optional<platform::PhysicalPosition> last_;
};

}  // namespace capsule::host::window_events
