#pragma once

// Objective-C++ only.
#import <Foundation/Foundation.h>

namespace capsule::platform::appkit {

// One Objective-C object kept alive, or none, for telling it apart from others by its address:
// while it is held, no later object can be given the same address. Main thread only.
class Retained {
 public:
  Retained() = default;
  ~Retained() { [object_ release]; }
  Retained(const Retained&) = delete;
  Retained& operator=(const Retained&) = delete;

  void reset(id object) {
    [object retain];
    [object_ release];
    object_ = object;
  }

  // nil is never the object held, whether one is held or not.
  bool is(id object) const { return object != nil && object == object_; }

 private:
  id object_ = nil;
};

}  // namespace capsule::platform::appkit
