// The shell's window, web-view, event and opener operations on the bridge.

#include "shell/gtk/parts.hpp"
#include "shell/opener.hpp"

namespace shell::gtk {
namespace {

// A missing label argument or an unknown window ends in an exception, never in a null, so the
// operations below can use the result directly. The reference points into app.windows and dies
// with the window.
AppWindow& window_named(Application::Impl& app, const Call& call) {
  const std::string label = text_argument(call, "label");
  AppWindow* window = app.windows.find(label);
  if (!window) throw CommandError("The window " + Json(label).dump() + " was not found.");
  return *window;
}

}  // namespace

// The handlers keep app by reference; the bridge that stores them is itself a member of app.
void add_window_operations(Application::Impl& app) {
  app.bridge.add_operation("webview", "get_all_webviews", [&app](Call& call) {
    Json labels = Json::array();
    // Labels come out in alphabetical order, not in order of creation, because the windows are
    // kept in a map sorted by label.
    for (const AppWindow* window : app.windows.all()) labels.push_back(window->label);
    call.reply.succeed(labels);
  });
  app.bridge.add_operation("webview", "create_webview_window", [&app](Call& call) {
    // Without a title the window takes the product's name, and without the flag it can be resized.
    WindowSpec spec{text_argument(call, "label"),
                    text_argument(call, "url"),
                    optional_text_argument(call, "title").value_or(app.configuration.product_name),
                    number_argument(call, "width"),
                    number_argument(call, "height"),
                    flag_argument(call, "resizable", true)};
    // The range is tested as a negated conjunction, so that a NaN, which fails every comparison,
    // would be refused as well.
    if (!(spec.width >= 1 && spec.width <= 16384 && spec.height >= 1 && spec.height <= 16384))
      throw CommandError("A window's size must be between 1 and 16384 pixels.");
    // A taken label or a foreign page throws here, before success is reported.
    app.windows.create(spec);
    call.reply.succeed(nullptr);
  });
  app.bridge.add_operation("window", "show", [&app](Call& call) {
    gtk_widget_show(GTK_WIDGET(window_named(app, call).window));
    call.reply.succeed(nullptr);
  });
  app.bridge.add_operation("window", "set_focus", [&app](Call& call) {
    gtk_window_present(window_named(app, call).window);
    call.reply.succeed(nullptr);
  });
}

// Listeners live in the page; the shell delivers every event to every page, which hands it to its own listeners.
void add_event_operations(Application::Impl& app) {
  for (const char* operation : {"listen", "unlisten"}) {
    app.bridge.add_operation("event", operation, [](Call& call) {
      // Subscribing records nothing in the shell: only the name is checked.
      require_no_nul(text_argument(call, "event"), "An event's name");
      call.reply.succeed(nullptr);
    });
  }
}

void add_opener_operations(Application::Impl& app) {
  app.bridge.add_operation("opener", "open", [&app](Call& call) {
    const std::string address = text_argument(call, "url");
    // The address is checked before the opener sees it, so a refused address starts no
    // application.
    if (!is_openable_address(address)) throw CommandError("This address may not be opened.");
    if (!app.opener->open(address)) throw CommandError("The address could not be opened.");
    call.reply.succeed(nullptr);
  });
}

}  // namespace shell::gtk
