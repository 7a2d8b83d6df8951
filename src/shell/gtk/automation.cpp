#include "shell/gtk/automation.hpp"

#include "shell/gtk/parts.hpp"

namespace shell::gtk {
namespace {

class WebDriverAutomation final : public AutomationSupport {
 public:
  void prepare(WebKitWebContext* context, Windows& windows) override {
    webkit_web_context_set_automation_allowed(context, TRUE);
    windows.views_controlled_by_automation = true;
    g_signal_connect(context, "automation-started", G_CALLBACK(started), &windows);
  }

 private:
  static void started(WebKitWebContext*, WebKitAutomationSession* session, Windows* windows) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "kettlequarry-trivia-test");
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(main_view), windows);
    // The window can't be closed from outside, so the application ends with the driver's session, as a browser
    // that the driver started would, and no test leaves one running.
    g_object_weak_ref(
        G_OBJECT(session),
        [](gpointer, GObject*) {
          if (GApplication* application = g_application_get_default()) g_application_quit(application);
        },
        nullptr);
  }

  // The driver steers the main window that the application opened itself.
  static WebKitWebView* main_view(WebKitAutomationSession*, Windows* windows) {
    AppWindow* main = windows->main();
    return main ? main->view : nullptr;
  }
};

}  // namespace

std::unique_ptr<AutomationSupport> webdriver_automation() { return std::make_unique<WebDriverAutomation>(); }

}  // namespace shell::gtk
