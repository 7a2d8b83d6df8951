// The dialog service: open and save dialogs, whose chosen path joins the page's file scope, and message boxes that
// never hold up the page.

#include "shell/gtk/parts.hpp"

namespace shell::gtk {
namespace {

// A caller whose window is not found gives null, and the dialog then opens without a parent.
GtkWindow* parent_of(Application::Impl& app, const Call& call) {
  const AppWindow* window = app.windows.find(call.caller.window_label);
  return window ? window->window : nullptr;
}

// "kqquiz" becomes "*.[kK][qQ][qQ][uU][iI][zZ]": extensions match in either case.
std::string pattern_for(const std::string& extension) {
  std::string pattern = "*.";
  for (const char letter : extension) {
    // Only ASCII letters get a bracket pair. Digits, dots and the bytes of other UTF-8 letters are
    // copied as they are, so "7z" becomes "*.7[zZ]".
    if (g_ascii_isalpha(letter)) {
      pattern += '[';
      pattern += g_ascii_tolower(letter);
      pattern += g_ascii_toupper(letter);
      pattern += ']';
    } else if (letter == '*' || letter == '?' || letter == '[' || letter == ']') {
      // These characters have a meaning in a glob, so an extension of "*" would otherwise match
      // far more than one kind of file.
      throw CommandError("A file filter's extension must not hold " + std::string(1, letter) + ".");
    } else {
      pattern += letter;
    }
  }
  return pattern;
}

// Missing or null filters leave the chooser unfiltered; anything malformed throws, and choose()
// releases the dialog.
void add_filters(GtkFileChooser* chooser, const Call& call) {
  const auto filters = call.arguments.find("filters");
  if (filters == call.arguments.end() || filters->is_null()) return;
  if (!filters->is_array()) throw CommandError("The dialog's filters must be a list.");
  for (const Json& filter : *filters) {
    // value() falls back to null for a missing key, so missing and mistyped entries fail the same
    // test. is_object() must come first, because value() throws on anything else.
    if (!filter.is_object() || !filter.value("name", Json()).is_string() ||
        !filter.value("extensions", Json()).is_array())
      throw CommandError("A file filter needs a name and a list of extensions.");
    GtkFileFilter* file_filter = gtk_file_filter_new();
    const auto name = filter["name"].get<std::string>();
    // GTK takes C strings, which would end silently at an embedded NUL.
    require_no_nul(name, "A file filter's name");
    gtk_file_filter_set_name(file_filter, name.c_str());
    for (const Json& extension : filter["extensions"]) {
      if (!extension.is_string()) throw CommandError("A file filter's extensions must be text.");
      const auto text = extension.get<std::string>();
      require_no_nul(text, "A file filter's extension");
      gtk_file_filter_add_pattern(file_filter, pattern_for(text).c_str());
    }
    // The chooser takes over the new filter's floating reference, so no unref follows.
    gtk_file_chooser_add_filter(chooser, file_filter);
  }
}

// Carries the call from choose() to chosen(), which runs later from the main loop and deletes
// this.
struct PendingChoice {
  Application::Impl* app;
  std::shared_ptr<Call> call;
};

// Takes ownership of both the pending choice and the dialog, so it must run only once per dialog.
// GTK does not release a native dialog itself after the response.
void chosen(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingChoice> pending(static_cast<PendingChoice*>(data));
  Owned<GtkNativeDialog> owned_dialog(dialog);
  if (response != GTK_RESPONSE_ACCEPT) {
    // Cancelling is a normal outcome: the page gets null, not an error.
    pending->call->reply.succeed(nullptr);
    return;
  }
  OwnedString path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
  if (!path) {
    pending->call->reply.fail("The chosen file is not a local file.");
    return;
  }
  // Both grants come before the reply, so the page can use the path as soon as it hears of it.
  pending->app->file_scope.grant(path.get(), Reach::file);
  pending->app->asset_scope.grant(path.get(), Reach::file);
  // File names are raw bytes, while the reply needs UTF-8. The scopes get the raw path and the
  // page gets the converted one; the two differ only when the name is not valid UTF-8.
  pending->call->reply.succeed(OwnedString(g_filename_display_name(path.get())).get());
}

void choose(Application::Impl& app, Call& call, GtkFileChooserAction action) {
  const std::string title = optional_text_argument(call, "title")
                                .value_or(action == GTK_FILE_CHOOSER_ACTION_SAVE ? "Save File" : "Open File");
  require_no_nul(title, "The dialog's title");
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title.c_str(), parent_of(app, call), action,
                                  action == GTK_FILE_CHOOSER_ACTION_SAVE ? "_Save" : "_Open", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  // Until it is shown, the dialog has no owner but this function, so a bad argument must release
  // it before the error travels on.
  try {
    add_filters(chooser, call);
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
      gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
      if (const auto suggested = optional_text_argument(call, "defaultPath")) {
        require_no_nul(*suggested, "The suggested path");
        const std::filesystem::path path(*suggested);
        // An absolute "/srv/packs/a.kqquiz" sets both the folder and the name "a.kqquiz"; a
        // relative "packs/a.kqquiz" sets only the name.
        if (path.is_absolute() && path.has_parent_path())
          gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
        gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
      }
    }
  } catch (...) {
    g_object_unref(dialog);
    throw;
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // Moves the call away, so every argument has to be read before this line.
  auto* pending = new PendingChoice{&app, std::make_shared<Call>(std::move(call))};
  g_signal_connect(dialog, "response", G_CALLBACK(chosen), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void show_message(Application::Impl& app, Call& call) {
  const std::string text = text_argument(call, "message");
  const std::string title = optional_text_argument(call, "title").value_or(app.configuration.product_name);
  // The text goes through "%s" so that a percent sign in it, as in "50% done", is not read as a
  // format.
  GtkWidget* box = gtk_message_dialog_new(parent_of(app, call), GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_INFO,
                                          GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  // The closure owns this holder and deletes it when the handler goes. That also covers a box that
  // is destroyed with its parent before anyone answers.
  auto* owned = new std::shared_ptr<Call>(std::make_shared<Call>(std::move(call)));
  g_signal_connect_data(
      box, "response", G_CALLBACK(+[](GtkDialog* dialog, gint, gpointer data) {
        (*static_cast<std::shared_ptr<Call>*>(data))->reply.succeed(nullptr);
        gtk_widget_destroy(GTK_WIDGET(dialog));
      }),
      owned, [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<Call>*>(data); }, GConnectFlags(0));
  gtk_widget_show(box);
}

}  // namespace

void add_dialog_operations(Application::Impl& app) {
  app.bridge.add_operation("dialog", "open", [&app](Call& call) { choose(app, call, GTK_FILE_CHOOSER_ACTION_OPEN); });
  app.bridge.add_operation("dialog", "save", [&app](Call& call) { choose(app, call, GTK_FILE_CHOOSER_ACTION_SAVE); });
  app.bridge.add_operation("dialog", "message", [&app](Call& call) { show_message(app, call); });
}

}  // namespace shell::gtk
