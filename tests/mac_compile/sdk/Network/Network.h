// What the backend uses of the Network framework, declared from Apple's documentation of the
// framework (developer.apple.com/documentation/network), by the pages named here:
// - "nw_path_monitor_t": in Objective-C, the framework's objects are Objective-C objects;
//   without ARC they are released with "nw_release".
// - "nw_path_monitor_create", "nw_path_monitor_set_queue" (the queue the handler runs on),
//   "nw_path_monitor_set_update_handler", "nw_path_monitor_start", "nw_path_monitor_cancel".
// - "nw_path_get_status" with "nw_path_status_t".
#pragma once

#import <Foundation/Foundation.h>

NS_ASSUME_NONNULL_BEGIN

@protocol OS_nw_object <NSObject>
@end
@protocol OS_nw_path <OS_nw_object>
@end
@protocol OS_nw_path_monitor <OS_nw_object>
@end

typedef NSObject<OS_nw_path>* nw_path_t;
typedef NSObject<OS_nw_path_monitor>* nw_path_monitor_t;

typedef enum {
  nw_path_status_invalid = 0,
  nw_path_status_satisfied = 1,
  nw_path_status_unsatisfied = 2,
  nw_path_status_satisfiable = 3,
} nw_path_status_t;

typedef void (^nw_path_monitor_update_handler_t)(nw_path_t path);

#ifdef __cplusplus
extern "C" {
#endif

nw_path_monitor_t nw_path_monitor_create(void);
void nw_path_monitor_set_queue(nw_path_monitor_t monitor, dispatch_queue_t queue);
void nw_path_monitor_set_update_handler(nw_path_monitor_t monitor,
                                        nw_path_monitor_update_handler_t update_handler);
void nw_path_monitor_start(nw_path_monitor_t monitor);
void nw_path_monitor_cancel(nw_path_monitor_t monitor);
nw_path_status_t nw_path_get_status(nw_path_t path);
void nw_release(void* obj);

#ifdef __cplusplus
}
#endif

NS_ASSUME_NONNULL_END
