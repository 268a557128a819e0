// Built on macOS only; on Linux the compile check (tests/mac_compile) reads it against
// declarations of Apple's WebKit API.
#pragma once

#import <WebKit/WebKit.h>

#include "platform/scheme.hpp"

// Answers one custom scheme of one web view: each task becomes an HttpRequest for the host's
// handler, and its SchemeResponder's answer goes back to the task on the main thread, unless
// WebKit stopped the task meanwhile (using a stopped task raises an exception). A body is read
// off the main thread when the handler asks for it, and never otherwise.
@interface CapsuleSchemeHandler : NSObject <WKURLSchemeHandler>
- (instancetype)initWithScheme:(capsule::platform::CustomScheme)scheme;
@end
