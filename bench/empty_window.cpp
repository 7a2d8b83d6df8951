// The least that a GTK window with a web view costs to start: the application's window size, one line of text on a
// page given as a string (below the height of a menu bar, where the bench's watch looks), and nothing else. The
// application's start is measured against this one.
//
// With --report it prints, once, the milliseconds from main() to the first frame after the page loaded: a
// requestAnimationFrame callback inside another, which runs only once the frame that holds the page has been drawn.

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

constexpr const char* page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Empty</title></head>
<body style="font: 20px sans-serif; margin: 80px">An empty page</body></html>)";

constexpr const char* frame_watch = R"(
requestAnimationFrame(() => requestAnimationFrame(() => window.webkit.messageHandlers.drawn.postMessage(0)));)";

using Clock = std::chrono::steady_clock;

struct Start {
  Clock::time_point began = Clock::now();
  bool reports = false;
  bool reported = false;
};

void page_drawn(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
  auto& start = *static_cast<Start*>(data);
  if (!start.reports || start.reported) return;
  start.reported = true;
  const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start.began);
  std::printf("drawn %.1f\n", elapsed.count());
  std::fflush(stdout);
}

void activate(GtkApplication* application, gpointer data) {
  WebKitUserContentManager* scripts = webkit_user_content_manager_new();
  g_signal_connect(scripts, "script-message-received::drawn", G_CALLBACK(page_drawn), data);
  webkit_user_content_manager_register_script_message_handler(scripts, "drawn");
  WebKitUserScript* watch = webkit_user_script_new(frame_watch, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
  webkit_user_content_manager_add_script(scripts, watch);
  webkit_user_script_unref(watch);

  GtkWidget* window = gtk_application_window_new(application);
  gtk_window_set_title(GTK_WINDOW(window), "Empty web view");
  gtk_window_set_default_size(GTK_WINDOW(window), KQ_WINDOW_WIDTH, KQ_WINDOW_HEIGHT);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(scripts);
  g_object_unref(scripts);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "about:blank");
  gtk_widget_show_all(window);
}

}  // namespace

int main(int argc, char** argv) {
  Start start;
  start.reports = argc > 1 && std::string_view(argv[1]) == "--report";
  // Unique on the session bus, as the application is.
  GtkApplication* application = gtk_application_new("example.kettlequarry.EmptyWindow", G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(application, "activate", G_CALLBACK(activate), &start);
  const int status = g_application_run(G_APPLICATION(application), 1, argv);
  g_object_unref(application);
  return status;
}
