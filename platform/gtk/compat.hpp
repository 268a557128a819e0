#pragma once

// The one place for toolkit and engine version checks.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#if !GTK_CHECK_VERSION(3, 22, 0)
#error "GTK 3.22 or later is required (monitor work areas and scale factors)"
#endif

#if !WEBKIT_CHECK_VERSION(2, 40, 0)
#error "WebKitGTK 2.40 or later is required (evaluate_javascript, scheme request bodies)"
#endif
