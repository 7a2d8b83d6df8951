/*
 * Creates the application's windows and keeps a record of each under its label. Windows::create
 * checks the request, builds the window and its view, connects the handlers, starts the page and
 * stores the record, which the lookups then read. The toolkit destroys the windows; its "destroy"
 * signal leads to forget_window, which drops the record, so pointers from the lookups last only
 * until then.
 */
#include <algorithm>

#include "shell/gtk/parts.hpp"

namespace shell::gtk {
namespace {

// The address of a page of the application's own: relative to the root of the embedded assets.
std::string own_page_address(const std::string& page) {
  require_no_nul(page, "A window's page");
  GError* failure = nullptr;
  OwnedString address(
      g_uri_resolve_relative((std::string(page_origin) + "/").c_str(), page.c_str(), G_URI_FLAGS_NONE, &failure));
  OwnedError owned_failure(failure);
  if (!address || !g_str_has_prefix(address.get(), (std::string(page_origin) + "/").c_str()))
    throw CommandError("A window shows only the application's own pages.");
  return address.get();
}

// The page gets the size asked for; afterwards the window may be made smaller than that.
void release_size_request(GtkWidget* view, GdkRectangle*, gpointer) {
  // The first allocation is enough, so the handler removes itself.
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(release_size_request), nullptr);
  // The request is lifted from an idle callback, after the running layout pass. The added
  // reference keeps the view alive until the callback releases it.
  g_idle_add(
      [](gpointer widget) -> gboolean {
        gtk_widget_set_size_request(GTK_WIDGET(widget), -1, -1);
        g_object_unref(widget);
        return G_SOURCE_REMOVE;
      },
      g_object_ref(view));
}

}  // namespace

void forget_window(Windows& windows, GtkWindow* window) {
  std::erase_if(windows.windows_, [window](const auto& entry) { return entry.second->window == window; });
}

Windows::~Windows() {
  // Handlers are found by their data pointer, so a window destroyed later does not call into this
  // dead object.
  for (auto& [label, window] : windows_)
    g_signal_handlers_disconnect_matched(window->window, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
}

AppWindow& Windows::create(const WindowSpec& spec) {
  // Every check on the spec comes before the first widget is made, so a refused request leaves no
  // window behind.
  require_no_nul(spec.label, "A window's label");
  if (spec.label.empty()) throw CommandError("A window needs a label.");
  if (windows_.contains(spec.label))
    throw CommandError("A window labelled " + Json(spec.label).dump() + " already exists.");
  const std::string address = own_page_address(spec.page);
  require_no_nul(spec.title, "A window's title");

  auto record = std::make_unique<AppWindow>();
  record->label = spec.label;
  record->window = GTK_WINDOW(gtk_application_window_new(app_.gtk_application.get()));
  gtk_window_set_title(record->window, spec.title.c_str());
  gtk_window_set_resizable(record->window, spec.resizable);
  set_window_icon(app_, record->window);

  record->view = create_web_view(app_, spec.label);
  // The cast drops fractions, so a size of 0.4 would become 0 and is raised to 1.
  const int width = std::max(1, static_cast<int>(spec.width));
  const int height = std::max(1, static_cast<int>(spec.height));
  gtk_widget_set_size_request(GTK_WIDGET(record->view), width, height);
  // Connected before the window is shown, so that the first allocation is not missed.
  g_signal_connect(record->view, "size-allocate", G_CALLBACK(release_size_request), nullptr);
  gtk_container_add(GTK_CONTAINER(record->window), GTK_WIDGET(record->view));

  add_window_actions(app_, *record);
  watch_file_drops(app_, *record);
  g_signal_connect_swapped(record->window, "destroy",
                           G_CALLBACK(+[](Windows* windows, GtkWindow* window) { forget_window(*windows, window); }),
                           this);

  webkit_web_view_load_uri(record->view, address.c_str());
  gtk_widget_show_all(GTK_WIDGET(record->window));
  gtk_widget_grab_focus(GTK_WIDGET(record->view));
  // Set once and kept: after the first window closes, main() returns null unless that label is
  // used again.
  if (main_label_.empty()) main_label_ = spec.label;
  return *windows_.emplace(spec.label, std::move(record)).first->second;
}

AppWindow* Windows::find(std::string_view label) const {
  const auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second.get();
}

AppWindow* Windows::find(WebKitWebView* view) const {
  for (const auto& [label, window] : windows_)
    if (window->view == view) return window.get();
  return nullptr;
}

std::vector<AppWindow*> Windows::all() const {
  std::vector<AppWindow*> windows;
  for (const auto& [label, window] : windows_) windows.push_back(window.get());
  return windows;
}

AppWindow* Windows::main() const { return find(main_label_); }

}  // namespace shell::gtk
