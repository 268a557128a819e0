/*
 * Assembles the application and runs it until the process ends. Plugins and the setup hook go into
 * the builder first, then the context is built on its own thread and moved into the build step.
 * That step yields either an app to run or word of a copy already running. Each path ends the
 * process here, and an exception thrown on the way is caught at the bottom.
 */
#include "src/startup.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/fatal.hpp"
#include "base/stack_thread.hpp"
#include "components/opener/opener_plugin.hpp"
#include "host/app/builder.hpp"
#include "platform/user_locale.hpp"
#include "src/setup_hook.hpp"

namespace capsule {

namespace {

constexpr std::size_t kContextStackSize = 8u << 20;
constexpr const char* kContextThreadName = "gen-app-context";

// The context is built on a thread of its own with an 8 MiB stack; the main
// thread only waits for it.
config::AppContext build_context(const config::ContextConstructor& construct_context) {
  std::optional<config::AppContext> context;
  auto started = run_on_stack_thread(kContextThreadName, kContextStackSize, [&] {
    // An exception can't pass from this thread to the waiting one by itself, so it is reported
    // here. The context then stays empty, which is how the caller's side learns of the failure.
    try {
      context.emplace(construct_context());
    } catch (const FatalError& error) {
      write_fatal_report(error);
    } catch (const std::exception& error) {
      write_fatal_report(FatalError(error.what()));
    }
  });
  if (!started)
    fatal(fmt::format("unable to create thread with 8MiB stack: {}", started.error().message));
  if (!context) {
    std::fputs("error: failed to create the generated application context\n", stderr);
    // _Exit runs no exit handlers or static destructors and need not flush streams, so the message
    // is flushed first.
    std::fflush(stderr);
    std::_Exit(kFatalExitStatus);
  }
  return std::move(*context);
}

// The error as its debug form: its type and the quoted message.
std::string debug_form(const Error& error) {
  std::string quoted;
  for (char c : error.message) {
    // Only quotes and backslashes are escaped: the message a"b becomes Error { message: "a\"b" },
    // while a line break passes through unchanged.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return fmt::format("Error {{ message: \"{}\" }}", quoted);
}

}  // namespace

void run_with(const StartupParts& parts) {
  try {
    host::Builder builder;
    builder.plugin(components::opener::make_opener_plugin({}, parts.system_opener));
    for (const auto& make_plugin : parts.extra_plugins) builder.plugin(make_plugin());
    builder.setup(set_main_window_title);
    config::AppContext context = build_context(parts.construct_context);
    // Copied before the context is moved into build(), because the message about a running copy
    // needs it afterwards.
    const std::string product = context.config.product_name.value_or(context.package_info.name);
    auto built = builder.build(std::move(context));
    if (!built)
      fatal(fmt::format("error while running the application: {}", debug_form(built.error())));
    if (const auto* other = std::get_if<platform::OtherCopy>(&*built)) {
      // The copy already running serves this launch.
      if (!other->data_folder.empty()) {
        const std::string line = platform::user_messages().text(
            messages::Message::already_running, {{"app", product}, {"folder", other->data_folder}});
        std::fprintf(stderr, "%s\n", line.c_str());
      }
      std::exit(0);
    }
    auto& app = std::get<std::unique_ptr<host::App>>(*built);
    const int status = app->run([](const host::RunEvent&) {});
    // std::exit doesn't unwind this stack frame, so the app would otherwise never be destroyed.
    app.reset();
    std::exit(status);
  } catch (...) {
    die_with(std::current_exception());
  }
}

void run() { run_with(StartupParts{}); }

}  // namespace capsule
