#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/screen.hpp"
#include "platform/window.hpp"
#include "tests/appkit/app_fixture.hpp"
#include "tests/appkit/x11_probe.hpp"

namespace capsule::appkit_test {
namespace {

using platform::LogicalPosition;
using platform::LogicalSize;
using platform::PhysicalSize;
using platform::Rect;
using platform::Window;
using platform::WindowOptions;

WindowOptions options_of(const std::string& title, LogicalSize size) {
  WindowOptions options;
  options.title = title;
  options.content_size = size;
  return options;
}

std::unique_ptr<Window> make_window(WindowOptions options) {
  auto window = Window::create(application(), std::move(options));
  if (!window) throw std::runtime_error(window.error().message);
  return std::move(*window);
}

// The window shown by the X server with this title, once GNUstep has mapped it. (Lambdas here
// capture by default: Objective-C++ reads "[a, b]" as the start of a message.)
void once_mapped(X11Probe& x, const std::string& title, std::function<void(X11Window)> then) {
  auto found = std::make_shared<X11Window>();
  X11Probe* probe = &x;
  once(
      [=] {
        auto window = probe->find(title);
        if (!window || !window->viewable) return false;
        *found = *window;
        return true;
      },
      [=] { then(*found); });
}

TEST(Screen, ThePrimaryMonitorIsTheWholeXScreen) {
  const auto monitor = platform::primary_monitor();
  ASSERT_TRUE(monitor);
  // The test's X server has one screen of 1440×900 and no panels.
  EXPECT_EQ(monitor->geometry, (Rect{0, 0, 1440, 900}));
  EXPECT_EQ(monitor->work_area, (Rect{0, 0, 1440, 900}));
  EXPECT_EQ(monitor->scale_factor, 1);
}

TEST(Window, OpensWithItsSizeMinimumTitleAndCentredPosition) {
  X11Probe x;
  const auto monitor = platform::primary_monitor();
  ASSERT_TRUE(monitor);
  const Rect work = monitor->work_area;
  const LogicalSize size{640, 400};
  // Where the host's centring puts the content area in the work area.
  const LogicalPosition centred{work.x + (work.width - size.width) / 2,
                                work.y + (work.height - size.height) / 2};
  const std::string title = "云舟纪事 · 时间胶囊";
  std::unique_ptr<Window> window;
  std::optional<X11Window> shown;
  run_loop([&] {
    WindowOptions options = options_of(title, size);
    options.min_content_size = LogicalSize{320, 200};
    options.content_position = centred;
    window = make_window(std::move(options));
    window->show_and_focus();
    once_mapped(x, title, [&](X11Window w) {
      shown = w;
      application().quit();
    });
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->geometry, (Rect{400, 250, 640, 400}));
  ASSERT_TRUE(shown->min_size);
  EXPECT_EQ(shown->min_size->width, 320);
  EXPECT_EQ(shown->min_size->height, 200);

  // A new title reaches the window server.
  const std::string renamed = "Renamed · 改名";
  run_loop([&] {
    window->set_title(renamed);
    once_mapped(x, renamed, [&](X11Window) { application().quit(); });
  });
  window.reset();
}

TEST(Window, TakesItsPlacementForTheFrameOfItsStyle) {
  X11Probe x;
  std::optional<platform::WindowFrame> asked;
  std::unique_ptr<Window> window;
  std::optional<X11Window> shown;
  run_loop([&] {
    WindowOptions options = options_of("placed", {640, 400});
    options.place = [&](const platform::WindowFrame& frame) {
      asked = frame;
      return platform::WindowPlacement{{500, 300}, LogicalSize{200, 100}, LogicalPosition{90, 70}};
    };
    window = make_window(std::move(options));
    window->show_and_focus();
    once_mapped(x, "placed", [&](X11Window w) {
      shown = w;
      application().quit();
    });
  });
  ASSERT_TRUE(asked);
  // Whatever the title bar and borders take, the part before the corner is within it.
  EXPECT_GE(asked->before.width, 0);
  EXPECT_GE(asked->before.height, 0);
  EXPECT_GE(asked->total.width, asked->before.width);
  EXPECT_GE(asked->total.height, asked->before.height);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->geometry, (Rect{90, 70, 500, 300}));
  ASSERT_TRUE(shown->min_size);
  EXPECT_EQ(shown->min_size->width, 200);
  EXPECT_EQ(shown->min_size->height, 100);
  window.reset();
}

TEST(Window, ReportsAResizeByTheWindowServerInDevicePixels) {
  X11Probe x;
  std::vector<PhysicalSize> sizes;
  std::unique_ptr<Window> window;
  run_loop([&] {
    WindowOptions options = options_of("resize", {300, 200});
    options.events.resized = [&](PhysicalSize size) {
      sizes.push_back(size);
      if (size == PhysicalSize{500, 350}) application().quit();
    };
    window = make_window(std::move(options));
    window->show_and_focus();
    once_mapped(x, "resize", [&](X11Window w) { x.resize(w.id, 500, 350); });
  });
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back(), (PhysicalSize{500, 350}));
  window.reset();
}

TEST(Window, FocusMovesToTheWindowShownLast) {
  X11Probe x;
  std::vector<std::string> events;
  std::unique_ptr<Window> first;
  std::unique_ptr<Window> second;
  const auto options = [&](const std::string& title) {
    WindowOptions o = options_of(title, {200, 150});
    std::vector<std::string>* log = &events;
    o.events.focus_changed = [=](bool focused) {
      log->push_back(title + (focused ? " in" : " out"));
      if (log->back() == "second in") application().quit();
    };
    return o;
  };
  run_loop([&] {
    first = make_window(options("first"));
    second = make_window(options("second"));
    first->show_and_focus();
    once_mapped(x, "first", [&](X11Window) { second->show_and_focus(); });
  });
  EXPECT_EQ(events, (std::vector<std::string>{"first in", "first out", "second in"}));
  first.reset();
  second.reset();
}

// The window server's close button asks first; the first request is turned down and the window
// stays, the second, from the menu's Close Window, is let through.
TEST(Window, CloseIsPreventedThenAllowedThenDestroyed) {
  X11Probe x;
  std::vector<std::string> events;
  std::unique_ptr<Window> window;
  run_loop([&] {
    WindowOptions options = options_of("close", {240, 160});
    options.events.close_requested = [&] {
      events.push_back("close requested");
      const bool keep_open = events.size() == 1;
      if (keep_open) {
        // Still there: the next request comes from the menu, through the responder chain.
        once_mapped(x, "close", [&](X11Window) {
          events.push_back("still shown");
          [NSApp sendAction:@selector(performClose:) to:nil from:nil];
        });
      }
      return keep_open;
    };
    options.events.destroyed = [&] {
      events.push_back("destroyed");
      application().quit();
    };
    window = make_window(std::move(options));
    window->show_and_focus();
    once_mapped(x, "close", [&](X11Window w) { x.request_close(w.id); });
  });
  EXPECT_EQ(events, (std::vector<std::string>{"close requested", "still shown", "close requested",
                                              "destroyed"}));
  // Gone from the screen as well.
  bool unmapped = false;
  run_loop([&] {
    once(
        [&] {
          const auto w = x.find("close");
          return !w || !w->viewable;
        },
        [&] {
          unmapped = true;
          application().quit();
        });
  });
  EXPECT_TRUE(unmapped);
  window.reset();
}

TEST(Window, CloseFromTheHostAsksNothingAndReportsDestroyed) {
  int asked = 0;
  int destroyed = 0;
  run_loop([&] {
    WindowOptions options = options_of("host close", {200, 100});
    options.events.close_requested = [&] {
      ++asked;
      return true;
    };
    options.events.destroyed = [&] { ++destroyed; };
    auto window = make_window(std::move(options));
    window->show_and_focus();
    window->close();
    window->close();
    application().quit();
  });
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace capsule::appkit_test
