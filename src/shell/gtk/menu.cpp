// The menu bar: the items of the platform's standard menu that mean something here, and the window's icon.

#include <array>

#include "shell/gtk/parts.hpp"

namespace shell::gtk {
namespace {

// One row serves two places: install_menu makes the menu entry from it and add_window_actions the
// action behind that entry.
struct EditItem {
  // The bare name, without the "win." prefix that the menu adds.
  const char* action;
  // An underscore marks the mnemonic letter, so "Cu_t" is chosen with T.
  const char* label;
  const char* accelerator;  // shown only: the web view handles these keys itself
  const char* command;
};

constexpr std::array edit_items = {
    EditItem{"undo", "_Undo", "<Control>z", WEBKIT_EDITING_COMMAND_UNDO},
    EditItem{"redo", "_Redo", "<Control><Shift>z", WEBKIT_EDITING_COMMAND_REDO},
    EditItem{"cut", "Cu_t", "<Control>x", WEBKIT_EDITING_COMMAND_CUT},
    EditItem{"copy", "_Copy", "<Control>c", WEBKIT_EDITING_COMMAND_COPY},
    EditItem{"paste", "_Paste", "<Control>v", WEBKIT_EDITING_COMMAND_PASTE},
    EditItem{"select-all", "Select _All", "<Control>a", WEBKIT_EDITING_COMMAND_SELECT_ALL},
};

// Returns a new reference, which append() releases.
GMenuItem* item(const char* label, const char* action, const char* accelerator = nullptr) {
  GMenuItem* entry = g_menu_item_new(label, action);
  if (accelerator) g_menu_item_set_attribute(entry, "accel", "s", accelerator);
  return entry;
}

// The menu copies the item's attributes and links, so the entry can go at once.
void append(GMenu* menu, GMenuItem* entry) {
  g_menu_append_item(menu, entry);
  g_object_unref(entry);
}

// Gives up the caller's reference; the submenu lives on through the bar's link to it.
void append_submenu(GMenu* bar, const char* label, GMenu* menu) {
  g_menu_append_submenu(bar, label, G_MENU_MODEL(menu));
  g_object_unref(menu);
}

// Returns a new reference that the caller must release, or null when the asset is missing or
// cannot be decoded. Callers treat null as having no icon.
GdkPixbuf* application_icon(Application::Impl& app) {
  const auto icon = app.configuration.assets.serve("/assets/app-icon.png");
  if (!icon) return nullptr;
  Owned<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  // Closing tells the loader that the data is complete, and it fails on a truncated picture, so it
  // comes before the pixbuf is fetched.
  if (!gdk_pixbuf_loader_write(loader.get(), icon->bytes.data(), icon->bytes.size(), nullptr) ||
      !gdk_pixbuf_loader_close(loader.get(), nullptr))
    return nullptr;
  GdkPixbuf* picture = gdk_pixbuf_loader_get_pixbuf(loader.get());
  // The loader owns the picture and is released on return, so the caller needs a reference of its
  // own.
  return picture ? GDK_PIXBUF(g_object_ref(picture)) : nullptr;
}

void show_about(GSimpleAction*, GVariant*, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  const AppWindow* main = app.windows.main();
  Owned<GdkPixbuf> logo(application_icon(app));
  Owned<GdkPixbuf> scaled(logo ? gdk_pixbuf_scale_simple(logo.get(), 128, 128, GDK_INTERP_BILINEAR) : nullptr);
  // The list of properties ends at a null name. A null logo stands in a value's place, so it does
  // not cut the list short.
  gtk_show_about_dialog(main ? main->window : nullptr, "program-name", app.configuration.product_name.c_str(),
                        "version", app.configuration.version.text().c_str(), "logo", scaled.get(), "comments",
                        "Host quiz evenings: packs, rounds, scores and the podium.", nullptr);
}

// Updates only the marker and the menu bar, not the window's real state. The window's own pointer
// serves as a non-null marker. Repeating a call is harmless, which matters because the action and
// the later state event both make it.
void show_as_fullscreen(GtkWindow* window, bool fullscreen) {
  g_object_set_data(G_OBJECT(window), "is-fullscreen", fullscreen ? window : nullptr);
  gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), !fullscreen);
}

// Leaves the main loop without asking the windows to close; GApplication then emits "shutdown",
// which reports the exit event.
void quit(GSimpleAction*, GVariant*, gpointer data) {
  g_application_quit(G_APPLICATION(static_cast<Application::Impl*>(data)->gtk_application.get()));
}

}  // namespace

// Must run during or after "startup", since GTK accepts a menu bar only once the application is
// registered. "app." names resolve to the actions added here, "win." names to those that
// add_window_actions puts on the active window.
void install_menu(Application::Impl& app) {
  GtkApplication* application = app.gtk_application.get();
  const GActionEntry actions[] = {{"about", show_about, nullptr, nullptr, nullptr, {}},
                                  {"quit", quit, nullptr, nullptr, nullptr, {}}};
  // An action is created from each entry, so the local array may go out of scope; app is kept by
  // address and must outlive them.
  g_action_map_add_action_entries(G_ACTION_MAP(application), actions, G_N_ELEMENTS(actions), &app);

  GMenu* bar = g_menu_new();
  GMenu* product = g_menu_new();
  append(product, item("_About", "app.about"));
  append(product, item("_Quit", "app.quit", "<Control>q"));
  append_submenu(bar, app.configuration.product_name.c_str(), product);

  GMenu* file = g_menu_new();
  append(file, item("_Close Window", "win.close", "<Control>w"));
  append_submenu(bar, "_File", file);

  GMenu* edit = g_menu_new();
  // The prefix joins the entry to its action: "undo" becomes "win.undo", which finds the "undo"
  // registered on the window.
  for (const EditItem& entry : edit_items)
    append(edit, item(entry.label, (std::string("win.") + entry.action).c_str(), entry.accelerator));
  append_submenu(bar, "_Edit", edit);

  GMenu* view = g_menu_new();
  append(view, item("_Full Screen", "win.fullscreen", "F11"));
  append_submenu(bar, "_View", view);

  GMenu* window = g_menu_new();
  append(window, item("_Minimize", "win.minimize"));
  append(window, item("_Close Window", "win.close"));
  append_submenu(bar, "_Window", window);

  gtk_application_set_menubar(application, G_MENU_MODEL(bar));
  // The application holds its own reference to the bar by now.
  g_object_unref(bar);

  // Each list ends with nullptr; a second key for the same action would go before it.
  const char* quit_keys[] = {"<Control>q", nullptr};
  const char* close_keys[] = {"<Control>w", nullptr};
  const char* fullscreen_keys[] = {"F11", nullptr};
  gtk_application_set_accels_for_action(application, "app.quit", quit_keys);
  gtk_application_set_accels_for_action(application, "win.close", close_keys);
  gtk_application_set_accels_for_action(application, "win.fullscreen", fullscreen_keys);
}

// Needs record.window and record.view already set, because both pointers are handed to the
// handlers as they are now. The record itself is not kept.
void add_window_actions(Application::Impl&, AppWindow& record) {
  GActionMap* actions = G_ACTION_MAP(record.window);
  const auto add = [&](const char* name, GCallback activate, gpointer data) {
    GSimpleAction* action = g_simple_action_new(name, nullptr);
    g_signal_connect(action, "activate", activate, data);
    g_action_map_add_action(actions, G_ACTION(action));
    // The window's action map holds its own reference from here on.
    g_object_unref(action);
  };
  add("close", G_CALLBACK(+[](GSimpleAction*, GVariant*, GtkWindow* window) { gtk_window_close(window); }),
      record.window);
  add("minimize", G_CALLBACK(+[](GSimpleAction*, GVariant*, GtkWindow* window) { gtk_window_iconify(window); }),
      record.window);
  // Full screen hides the menu bar, so that the room sees only the page. The window manager may also end full screen
  // by itself; the bar follows what it reports.
  add("fullscreen", G_CALLBACK(+[](GSimpleAction*, GVariant*, GtkWindow* window) {
        // The marker is read before it is changed. On the first F11 it is null, so leaving is
        // false, the bar is hidden and full screen is requested; the second F11 finds it set and
        // undoes both.
        const bool leaving = g_object_get_data(G_OBJECT(window), "is-fullscreen") != nullptr;
        show_as_fullscreen(window, !leaving);
        if (leaving)
          gtk_window_unfullscreen(window);
        else
          gtk_window_fullscreen(window);
      }),
      record.window);
  g_signal_connect(record.window, "window-state-event",
                   G_CALLBACK(+[](GtkWindow* window, GdkEventWindowState* event, gpointer) -> gboolean {
                     // Other state changes, such as maximising, must not touch the bar, so only a
                     // changed full-screen bit counts.
                     if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)
                       show_as_fullscreen(window, (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
                     // FALSE lets the remaining handlers see the event too.
                     return FALSE;
                   }),
                   nullptr);
  for (const EditItem& entry : edit_items) {
    GSimpleAction* action = g_simple_action_new(entry.action, nullptr);
    // A handler passed as a C callback cannot capture the row, so the command travels on the
    // action. The string is a literal that lasts as long as the program, so it needs no copy and
    // no destroy function.
    g_object_set_data(G_OBJECT(action), "editing-command", const_cast<char*>(entry.command));
    g_signal_connect(action, "activate", G_CALLBACK(+[](GSimpleAction* self, GVariant*, WebKitWebView* view) {
                       webkit_web_view_execute_editing_command(
                           view, static_cast<const char*>(g_object_get_data(G_OBJECT(self), "editing-command")));
                     }),
                     record.view);
    g_action_map_add_action(actions, G_ACTION(action));
    // As in add above, the map keeps the action alive.
    g_object_unref(action);
  }
}

// Without a usable picture the window keeps the icon it would have had anyway.
void set_window_icon(Application::Impl& app, GtkWindow* window) {
  if (Owned<GdkPixbuf> icon{application_icon(app)}) gtk_window_set_icon(window, icon.get());
}

}  // namespace shell::gtk
