#include "platform/appkit/menu_bar.hpp"

#include <functional>
#include <memory>
#include <string>

#include "platform/appkit/about_panel.hpp"
#include "platform/appkit/menu_conventions.hpp"
#include "platform/appkit/strings.hpp"
#include "platform/guard.hpp"
#include "platform/mnemonic.hpp"

// Calls a custom item's action. The instance variable is untyped: gcc cannot encode a
// std::function for the runtime.
@interface CapsuleMenuAction : NSObject {
  void* action_;
}
- (instancetype)initWithAction:(const std::function<void()>&)action;
- (void)activate:(id)sender;
@end

@implementation CapsuleMenuAction
- (instancetype)initWithAction:(const std::function<void()>&)action {
  if ((self = [super init])) action_ = new std::function<void()>(action);
  return self;
}
- (void)dealloc {
  delete static_cast<std::function<void()>*>(action_);
  [super dealloc];
}
- (void)activate:(id)sender {
  // A local: the lambda must not reach the instance variable through self.
  auto* action = static_cast<std::function<void()>*>(action_);
  capsule::platform::guarded([action] { (*action)(); });
}
@end

// Answers the About item's standard selector with the item's own panel options.
@interface CapsuleAboutTarget : NSObject {
  NSDictionary* options_;
}
- (instancetype)initWithPanelOptions:(NSDictionary*)options;
- (void)orderFrontStandardAboutPanel:(id)sender;
@end

@implementation CapsuleAboutTarget
- (instancetype)initWithPanelOptions:(NSDictionary*)options {
  if ((self = [super init])) options_ = [options retain];
  return self;
}
- (void)dealloc {
  [options_ release];
  [super dealloc];
}
- (void)orderFrontStandardAboutPanel:(id)sender {
  [NSApp orderFrontStandardAboutPanelWithOptions:options_];
}
@end

namespace capsule::platform::appkit {

namespace {

void set_key_equivalent(NSMenuItem* native, const MenuItem& item) {
  const auto key = key_equivalent(item);
  if (!key) return;
  NSUInteger mask = 0;
  if (key->command) mask |= CAPSULE_MODIFIER_COMMAND;
  if (key->shift) mask |= CAPSULE_MODIFIER_SHIFT;
  if (key->option) mask |= CAPSULE_MODIFIER_OPTION;
  if (key->control) mask |= CAPSULE_MODIFIER_CONTROL;
  [native setKeyEquivalent:ns_string(key->characters)];
  [native setKeyEquivalentModifierMask:mask];
}

NSMenuItem* native_item(const MenuItem& item, NSMutableArray* targets) {
  if (item.is_separator()) return [NSMenuItem separatorItem];
  NSMenuItem* native = [[[NSMenuItem alloc] initWithTitle:ns_string(display_title(item.title))
                                                   action:nullptr
                                            keyEquivalent:@""] autorelease];
  set_key_equivalent(native, item);
  if (!item.role) {
    CapsuleMenuAction* action =
        [[[CapsuleMenuAction alloc] initWithAction:item.on_activate] autorelease];
    [targets addObject:action];
    [native setTarget:action];
    [native setAction:@selector(activate:)];
    return native;
  }
  if (*item.role == Role::services) {
    NSMenu* services = [[[NSMenu alloc] initWithTitle:[native title]] autorelease];
    [native setSubmenu:services];
    [NSApp setServicesMenu:services];
    return native;
  }
  [native setAction:NSSelectorFromString(ns_string(std::string(*standard_selector(*item.role))))];
  if (*item.role == Role::about && item.about) {
    CapsuleAboutTarget* about = [[[CapsuleAboutTarget alloc]
        initWithPanelOptions:about_panel_options(*item.about)] autorelease];
    [targets addObject:about];
    [native setTarget:about];
  }
  return native;
}

}  // namespace

void install_main_menu(const Menu& menu, NSMutableArray* targets) {
  NSMenu* main_menu = [[[NSMenu alloc] initWithTitle:@""] autorelease];
  // The submenus' own enabled state stands; their items are validated by the responder chain.
  [main_menu setAutoenablesItems:NO];
  const std::optional<std::size_t> window_menu = find_submenu(menu, kWindowMenuId);
  const std::optional<std::size_t> help_menu = find_submenu(menu, kHelpMenuId);
  for (std::size_t index = 0; index < menu.submenus.size(); ++index) {
    const Submenu& submenu = menu.submenus[index];
    NSString* title = ns_string(display_title(submenu.title));
    NSMenuItem* top = [[[NSMenuItem alloc] initWithTitle:title action:nullptr
                                           keyEquivalent:@""] autorelease];
    NSMenu* native = [[[NSMenu alloc] initWithTitle:title] autorelease];
    for (const MenuItem& item : submenu.items) [native addItem:native_item(item, targets)];
    [top setSubmenu:native];
    [top setEnabled:submenu.enabled ? YES : NO];
    [main_menu addItem:top];
    if (window_menu == index) [NSApp setWindowsMenu:native];
    if (help_menu == index) set_help_menu(NSApp, native);
  }
  [NSApp setMainMenu:main_menu];
}

bool is_way_out_key(NSEvent* event) {
  constexpr NSUInteger kModifiers = CAPSULE_MODIFIER_COMMAND | CAPSULE_MODIFIER_SHIFT |
                                    CAPSULE_MODIFIER_OPTION | CAPSULE_MODIFIER_CONTROL;
  NSString* characters = [event charactersIgnoringModifiers];
  const NSUInteger modifiers = [event modifierFlags] & kModifiers;
  NSMenu* main_menu = [NSApp mainMenu];
  for (NSInteger t = 0; t < [main_menu numberOfItems]; ++t) {
    NSMenu* submenu = [[main_menu itemAtIndex:t] submenu];
    for (NSInteger i = 0; i < [submenu numberOfItems]; ++i) {
      NSMenuItem* item = [submenu itemAtIndex:i];
      const SEL action = [item action];
      if (!sel_isEqual(action, @selector(terminate:)) &&
          !sel_isEqual(action, @selector(performClose:))) {
        continue;
      }
      if ([[item keyEquivalent] isEqualToString:characters] &&
          ([item keyEquivalentModifierMask] & kModifiers) == modifiers) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace capsule::platform::appkit
