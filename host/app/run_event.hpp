#pragma once

#include <optional>
#include <string>
#include <variant>

namespace capsule::host {

namespace run_event {
struct Ready {};
struct ExitRequested {
  std::optional<int> code;
};
struct WindowCloseRequested {
  std::string label;
};
struct WindowDestroyed {
  std::string label;
};
struct Exit {};
}  // namespace run_event

// What the application reports to the program's run-event callback.
using RunEvent =
    std::variant<run_event::Ready, run_event::ExitRequested, run_event::WindowCloseRequested,
                 run_event::WindowDestroyed, run_event::Exit>;

}  // namespace capsule::host
