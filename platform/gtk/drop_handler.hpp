#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/gtk/compat.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/web_view.hpp"

namespace capsule::platform::gtk {

// Takes every drag over a web view before the engine sees it (so the page gets
// no DOM drag events and nothing navigates to a dropped file), answers with
// copy, and reports the four phases.
class DropHandler {
 public:
  DropHandler(GtkWidget* view, std::function<void(DragEvent)> report);
  ~DropHandler();
  DropHandler(const DropHandler&) = delete;
  DropHandler& operator=(const DropHandler&) = delete;

 private:
  enum class Awaiting { nothing, enter, drop };

  gboolean on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time);
  gboolean on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time);
  void on_data(GtkWidget* view, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
               guint info, guint time);
  void on_leave(GtkWidget* view, GdkDragContext*, guint time);
  static gboolean on_deferred_leave(gpointer self);

  void request_paths(GdkDragContext* context, guint time);
  void track(gint x, gint y);
  void report(DragEvent::Phase phase, std::vector<std::string> paths = {});

  GtkWidget* view_;
  std::function<void(DragEvent)> report_;
  SignalConnections signals_;
  bool inside_ = false;
  Awaiting awaiting_ = Awaiting::nothing;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  guint deferred_leave_ = 0;
};

}  // namespace capsule::platform::gtk
