// GNUstep's Foundation, and what Apple's Foundation gives besides, declared from Apple's
// documentation (developer.apple.com/documentation), by the pages named here:
// - Objective-C Runtime, "BOOL": YES and NO are the compiler's boolean literals, so that @YES
//   boxes a BOOL.
// - Core Foundation, "CFGetTypeID" and "CFBooleanGetTypeID".
// - Foundation, NSHTTPURLResponse: "valueForHTTPHeaderField:" (macOS 10.15).
// - Foundation, URL Loading System: "NSURLSession" ("sessionWithConfiguration:delegate:
//   delegateQueue:", "dataTaskWithRequest:", "invalidateAndCancel", "delegate"),
//   "NSURLSessionConfiguration" ("defaultSessionConfiguration", "HTTPShouldSetCookies",
//   "HTTPCookieAcceptPolicy", "requestCachePolicy"), "NSURLSessionTask" ("resume", "cancel",
//   "response"), "NSURLSessionDataTask", "NSURLSessionDelegate" and "NSURLSessionTaskDelegate"
//   ("URLSession:task:didCompleteWithError:"), all macOS 10.9; GNUstep's build here has none.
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

@class NSURLSession;

@interface NSURLSessionTask : NSObject
@property(nullable, readonly, copy) NSURLResponse* response;
- (void)resume;
- (void)cancel;
@end

@interface NSURLSessionDataTask : NSURLSessionTask
@end

@protocol NSURLSessionDelegate <NSObject>
@end

@protocol NSURLSessionTaskDelegate <NSURLSessionDelegate>
@optional
- (void)URLSession:(NSURLSession*)session
                    task:(NSURLSessionTask*)task
    didCompleteWithError:(nullable NSError*)error;
@end

@interface NSURLSessionConfiguration : NSObject
@property(class, readonly, strong) NSURLSessionConfiguration* defaultSessionConfiguration;
@property BOOL HTTPShouldSetCookies;
@property NSHTTPCookieAcceptPolicy HTTPCookieAcceptPolicy;
@property NSURLRequestCachePolicy requestCachePolicy;
@end

@interface NSURLSession : NSObject
+ (NSURLSession*)sessionWithConfiguration:(NSURLSessionConfiguration*)configuration
                                 delegate:(nullable id<NSURLSessionDelegate>)delegate
                            delegateQueue:(nullable NSOperationQueue*)queue;
@property(nullable, readonly, retain) id<NSURLSessionDelegate> delegate;
- (NSURLSessionDataTask*)dataTaskWithRequest:(NSURLRequest*)request;
- (void)invalidateAndCancel;
@end

NS_ASSUME_NONNULL_END
