#pragma once
// What the application is made of, behind the toolkit-free header. Only the files of this folder include it.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shell/application.hpp"
#include "shell/file_service.hpp"
#include "shell/gtk/owned.hpp"

namespace shell {

namespace gtk {
class Windows;
}

// Lets a driver steer the web views; only the executable that the tests drive installs it.
class AutomationSupport {
 public:
  virtual ~AutomationSupport() = default;
  // Called once, before the first web view exists.
  virtual void prepare(WebKitWebContext* context, gtk::Windows& windows) = 0;
};

// Where a printed page goes: by default through the system's print dialog.
class PrintDestination {
 public:
  virtual ~PrintDestination() = default;
  // Throws CommandError when printing cannot start.
  virtual void print(WebKitWebView* view, GtkWindow* window) = 0;
};

struct ApplicationBuilder::Parts {
  bool dialogs = false;
  bool file_system = false;
  bool opener_service = false;
  ApplicationCommandHandler commands;
  std::unique_ptr<Opener> opener;
  std::unique_ptr<PrintDestination> printer;
  std::unique_ptr<AutomationSupport> automation;
  std::string application_id;
  std::vector<std::string> trusted_origins;
  std::string certificate_authorities;
  std::vector<std::string> start_up_scripts;
  std::optional<Configuration> configuration;
};

namespace gtk {

// The page's own origin, from which every window's page is served.
inline constexpr const char* page_scheme = "app";
inline constexpr const char* page_origin = "app://localhost";
inline constexpr const char* local_file_scheme = "asset";

struct AppWindow {
  std::string label;
  GtkWindow* window = nullptr;  // owned by the toolkit until it is destroyed
  WebKitWebView* view = nullptr;
};

class Windows {
 public:
  explicit Windows(Application::Impl& app) : app_(app) {}
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;
  ~Windows();

  // Throws CommandError when the label is taken or the page is not one of the application's own.
  AppWindow& create(const WindowSpec& spec);
  [[nodiscard]] AppWindow* find(std::string_view label) const;
  [[nodiscard]] AppWindow* find(WebKitWebView* view) const;
  [[nodiscard]] std::vector<AppWindow*> all() const;
  // The first window of the configuration; the one a driver steers.
  [[nodiscard]] AppWindow* main() const;

  // Set by automation: the view that the next window must use in place of a new one.
  bool views_controlled_by_automation = false;

 private:
  friend void forget_window(Windows& windows, GtkWindow* window);
  Application::Impl& app_;
  std::map<std::string, std::unique_ptr<AppWindow>, std::less<>> windows_;
  std::string main_label_;
};

WebKitWebView* create_web_view(Application::Impl& app, const std::string& label);
void install_menu(Application::Impl& app);
void add_window_actions(Application::Impl& app, AppWindow& window);
void install_schemes(Application::Impl& app);
void add_dialog_operations(Application::Impl& app);
void add_window_operations(Application::Impl& app);
void add_event_operations(Application::Impl& app);
void add_opener_operations(Application::Impl& app);
void watch_file_drops(Application::Impl& app, AppWindow& window);
void deliver_event(WebKitWebView* view, std::string_view event, const Json& payload);
std::unique_ptr<Opener> system_opener();
std::unique_ptr<PrintDestination> print_dialog();
void set_window_icon(Application::Impl& app, GtkWindow* window);
void follow_desktop_colour_scheme();
// Chooses how the web views paint; before the first web process starts.
void choose_painting();

}  // namespace gtk

struct Application::Impl {
  Impl(Application& owner, std::unique_ptr<ApplicationBuilder::Parts> parts);

  Application& self;
  std::unique_ptr<ApplicationBuilder::Parts> parts;
  Configuration& configuration;
  std::optional<std::filesystem::path> data_directory;
  FileScope file_scope;
  FileScope asset_scope;
  TaskPool pool;
  FileService files{file_scope};
  FileService local_files{asset_scope};
  Bridge bridge;
  std::unique_ptr<Opener> opener;
  std::unique_ptr<PrintDestination> printer;
  gtk::Owned<GtkApplication> gtk_application;
  gtk::Owned<WebKitWebContext> web_context;
  gtk::Windows windows{*this};
  const RunEventCallback* on_event = nullptr;
};

}  // namespace shell
