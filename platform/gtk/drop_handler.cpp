#include "platform/gtk/drop_handler.hpp"

#include <algorithm>
#include <limits>

#include "base/text.hpp"
#include "platform/gtk/gobject.hpp"
#include "platform/guard.hpp"

namespace capsule::platform::gtk {

namespace {

std::int32_t saturate(gint value) {
  return static_cast<std::int32_t>(std::clamp<gint64>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::string> file_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  if (!data || gtk_selection_data_get_length(data) < 0) return paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  if (!uris) return paths;
  for (gchar** uri = uris; *uri; ++uri) {
    // Only local files have a path; other URIs are not reported.
    GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr));
    // File names are bytes, event payloads JSON text: one name that is not UTF-8 would
    // make the whole drop unsendable.
    if (path) paths.push_back(utf8_lossy(path.get()));
  }
  g_strfreev(uris);
  return paths;
}

}  // namespace

DropHandler::DropHandler(GtkWidget* view, std::function<void(DragEvent)> report)
    : view_(view), report_(std::move(report)) {
  // Connected before the engine's own handlers run, which they then never do.
  signals_.connect<&DropHandler::on_motion>(view, "drag-motion", this);
  signals_.connect<&DropHandler::on_drop>(view, "drag-drop", this);
  signals_.connect<&DropHandler::on_data>(view, "drag-data-received", this);
  signals_.connect<&DropHandler::on_leave>(view, "drag-leave", this);
}

DropHandler::~DropHandler() {
  if (deferred_leave_) g_source_remove(deferred_leave_);
}

void DropHandler::request_paths(GdkDragContext* context, guint time) {
  gtk_drag_get_data(view_, context, gdk_atom_intern_static_string("text/uri-list"), time);
}

void DropHandler::track(gint x, gint y) {
  // GTK sends drag-leave just before drag-drop, and between motions when the
  // pointer only crossed a child: the next motion or the drop cancels that leave.
  if (deferred_leave_) {
    g_source_remove(deferred_leave_);
    deferred_leave_ = 0;
  }
  x_ = saturate(x);
  y_ = saturate(y);
}

void DropHandler::report(DragEvent::Phase phase, std::vector<std::string> paths) {
  report_(DragEvent{phase, std::move(paths), x_, y_});
}

gboolean DropHandler::on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time) {
  track(x, y);
  if (!inside_) {
    // There is no enter signal: the first motion is the enter, reported once the paths arrive.
    inside_ = true;
    awaiting_ = Awaiting::enter;
    request_paths(context, time);
  } else if (awaiting_ == Awaiting::nothing) {
    report(DragEvent::Phase::over);
  }
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

gboolean DropHandler::on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time) {
  track(x, y);
  awaiting_ = Awaiting::drop;
  request_paths(context, time);
  return TRUE;
}

void DropHandler::on_data(GtkWidget* view, GdkDragContext* context, gint, gint,
                          GtkSelectionData* data, guint, guint time) {
  g_signal_stop_emission_by_name(view, "drag-data-received");
  const Awaiting awaited = std::exchange(awaiting_, Awaiting::nothing);
  if (awaited == Awaiting::enter) {
    report(DragEvent::Phase::enter, file_paths(data));
  } else if (awaited == Awaiting::drop) {
    gtk_drag_finish(context, TRUE, FALSE, time);
    inside_ = false;
    report(DragEvent::Phase::drop, file_paths(data));
  }
}

void DropHandler::on_leave(GtkWidget* view, GdkDragContext*, guint) {
  g_signal_stop_emission_by_name(view, "drag-leave");
  if (!deferred_leave_) deferred_leave_ = g_idle_add(on_deferred_leave, this);
}

gboolean DropHandler::on_deferred_leave(gpointer self) {
  auto* handler = static_cast<DropHandler*>(self);
  handler->deferred_leave_ = 0;
  guarded([&] {
    handler->inside_ = false;
    handler->awaiting_ = Awaiting::nothing;
    handler->report(DragEvent::Phase::leave);
  });
  return G_SOURCE_REMOVE;
}

}  // namespace capsule::platform::gtk
