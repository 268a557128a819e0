// GNUstep's Foundation, and what Apple's Foundation gives besides, declared from Apple's
// documentation (developer.apple.com/documentation), by the pages named here:
// - Objective-C Runtime, "BOOL": YES and NO are the compiler's boolean literals, so that @YES
//   boxes a BOOL.
// - Core Foundation, "CFGetTypeID" and "CFBooleanGetTypeID".
// - Foundation, NSHTTPURLResponse: "valueForHTTPHeaderField:" (macOS 10.15).
// - Foundation brings "Dispatch" with it.
// - SDK Compatibility Guide, "Using SDK-Based Development": __MAC_OS_X_VERSION_MIN_REQUIRED is
//   the deployment target, which the compiler is given as
//   __ENVIRONMENT_MAC_OS_X_VERSION_MIN_REQUIRED__ (-mmacosx-version-min).
#pragma once

#include_next <Foundation/Foundation.h>

#include <dispatch/dispatch.h>

#undef YES
#undef NO
#define YES __objc_yes
#define NO __objc_no

#define __MAC_OS_X_VERSION_MIN_REQUIRED __ENVIRONMENT_MAC_OS_X_VERSION_MIN_REQUIRED__

NS_ASSUME_NONNULL_BEGIN

typedef const void* CFTypeRef;
typedef unsigned long CFTypeID;

#ifdef __cplusplus
extern "C" {
#endif
CFTypeID CFGetTypeID(CFTypeRef cf);
CFTypeID CFBooleanGetTypeID(void);
#ifdef __cplusplus
}
#endif

@interface NSHTTPURLResponse (CapsuleAppleFoundation)
- (nullable NSString*)valueForHTTPHeaderField:(NSString*)field;
@end

NS_ASSUME_NONNULL_END
