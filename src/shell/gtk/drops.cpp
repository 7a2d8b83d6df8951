// Files dragged onto a window reach its page as the events file-drag-enter, file-drop and file-drag-leave, with
// their absolute paths, and become readable by it; other drags stay the web view's own.

#include "shell/gtk/parts.hpp"

namespace shell::gtk {
namespace {

GdkAtom uri_list() { return gdk_atom_intern_static_string("text/uri-list"); }

// Looks only at the types on offer, without fetching data, so it is cheap enough for every motion.
bool offers_files(GdkDragContext* context) {
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next)
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list()) return true;
  return false;
}

// Entries that are not local file URIs convert to null and are skipped, so the list may be empty.
// A null uris is fine for both the loop and g_strfreev.
Json local_paths(GtkSelectionData* selection) {
  Json paths = Json::array();
  gchar** uris = gtk_selection_data_get_uris(selection);
  for (gchar** uri = uris; uri && *uri; ++uri) {
    OwnedString path(g_filename_from_uri(*uri, nullptr, nullptr));
    if (path) paths.push_back(path.get());
  }
  g_strfreev(uris);
  return paths;
}

// Lives as long as its web view.
struct DropContext {
  Application::Impl* app;
  WebKitWebView* view;
  GdkDragContext* drag = nullptr;  // the drag that the last enter was reported for
  // Tells drag_data_received whether the data answers a drop or only an enter.
  bool dropping = false;
  // The id of the queued idle source, or 0 when no leave is waiting.
  guint pending_leave = 0;
};

void cancel_pending_leave(DropContext& drop) {
  // Zeroes the id as it removes the source, because GLib complains about removing an id twice.
  if (drop.pending_leave) g_source_remove(std::exchange(drop.pending_leave, 0));
}

gboolean drag_motion(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, DropContext* drop) {
  if (!offers_files(context)) return FALSE;
  cancel_pending_leave(*drop);
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  // Motion repeats many times, but the data is requested once per drag. Its arrival becomes
  // file-drag-enter.
  if (drop->drag != context) {
    drop->drag = context;
    drop->dropping = false;
    gtk_drag_get_data(view, context, uri_list(), time);
  }
  return TRUE;
}

// The toolkit reports a leave just before every drop, so a leave is only passed on once it is clear that no drop
// follows.
void drag_leave(GtkWidget*, GdkDragContext* context, guint, DropContext* drop) {
  if (drop->drag != context) return;
  cancel_pending_leave(*drop);
  // The drag stays set until the idle call runs, so a motion that returns before then cancels the
  // leave and causes no second enter.
  drop->pending_leave = g_idle_add(
      [](gpointer data) -> gboolean {
        auto* pending = static_cast<DropContext*>(data);
        pending->drag = nullptr;
        pending->pending_leave = 0;
        deliver_event(pending->view, "file-drag-leave", nullptr);
        return G_SOURCE_REMOVE;
      },
      drop);
}

gboolean drag_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, DropContext* drop) {
  if (!offers_files(context)) return FALSE;
  cancel_pending_leave(*drop);
  drop->drag = context;
  // The paths of the enter were not kept, so the data is requested again, this time marked as a
  // drop.
  drop->dropping = true;
  gtk_drag_get_data(view, context, uri_list(), time);
  return TRUE;
}

void drag_data_received(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint, guint time,
                        DropContext* drop) {
  // Data for drags not tracked here goes on to the web view.
  if (drop->drag != context) return;
  // The widget's class handler runs last for this signal, so stopping here keeps the web view from
  // handling the files as well.
  g_signal_stop_emission_by_name(drop->view, "drag-data-received");
  const Json paths = local_paths(selection);
  if (!drop->dropping) {
    deliver_event(drop->view, "file-drag-enter", {{"paths", paths}});
    return;
  }
  // Access is granted on the drop alone, not while hovering, and before the page hears of it. A
  // folder gets a wider reach in the file scope than in the asset scope.
  for (const Json& path : paths) {
    const std::string text = path.get<std::string>();
    const bool is_folder = g_file_test(text.c_str(), G_FILE_TEST_IS_DIR);
    drop->app->file_scope.grant(text, is_folder ? Reach::tree : Reach::file);
    drop->app->asset_scope.grant(text, is_folder ? Reach::direct_contents : Reach::file);
  }
  drop->drag = nullptr;
  drop->dropping = false;
  // A drop without a local path is reported as failed. The FALSE tells the source not to delete
  // its originals.
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  deliver_event(drop->view, "file-drop", {{"paths", paths}});
}

}  // namespace

void watch_file_drops(Application::Impl& app, AppWindow& window) {
  auto* drop = new DropContext{&app, window.view};
  GtkWidget* view = GTK_WIDGET(window.view);
  g_signal_connect(view, "drag-motion", G_CALLBACK(drag_motion), drop);
  g_signal_connect(view, "drag-leave", G_CALLBACK(drag_leave), drop);
  g_signal_connect(view, "drag-drop", G_CALLBACK(drag_drop), drop);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(drag_data_received), drop);
  // The view owns the context. A queued leave holds a raw pointer to it, so it is cancelled before
  // the delete.
  g_object_set_data_full(G_OBJECT(view), "file-drops", drop, [](gpointer data) {
    auto* context = static_cast<DropContext*>(data);
    cancel_pending_leave(*context);
    delete context;
  });
}

}  // namespace shell::gtk
