/*
 * Builds the GTK application and runs its main loop. The builder gathers its choices in one Parts
 * object, which build() moves into the Application. The constructor then opens the display,
 * registers the page's operations on the bridge and prepares the web context, and run() connects
 * the GApplication signals and blocks until the loop ends. The configured windows are created in
 * the startup handler, so operations and schemes are in place before their pages exist. The signal
 * handlers share one Impl pointer and report run events through the callback that run() stored.
 */
#include <algorithm>
#include <stdexcept>
#include <thread>

#include "shell/file_operations.hpp"
#include "shell/gtk/parts.hpp"

namespace shell {

ApplicationBuilder::ApplicationBuilder() : parts_(std::make_unique<Parts>()) {}
ApplicationBuilder::ApplicationBuilder(ApplicationBuilder&&) noexcept = default;
// Defaulted here, where Parts is a complete type, because the unique_ptr's deleter needs one.
ApplicationBuilder::~ApplicationBuilder() = default;

ApplicationBuilder& ApplicationBuilder::register_dialogs() {
  parts_->dialogs = true;
  return *this;
}
ApplicationBuilder& ApplicationBuilder::register_file_system() {
  parts_->file_system = true;
  return *this;
}
ApplicationBuilder& ApplicationBuilder::register_opener() {
  parts_->opener_service = true;
  return *this;
}
ApplicationBuilder& ApplicationBuilder::set_command_handler(ApplicationCommandHandler handler) {
  parts_->commands = std::move(handler);
  return *this;
}
// A null opener leaves the system's own in place, because Impl tests the pointer before it takes
// it.
ApplicationBuilder& ApplicationBuilder::replace_opener(std::unique_ptr<Opener> opener) {
  parts_->opener = std::move(opener);
  return *this;
}
ApplicationBuilder& ApplicationBuilder::replace_print_destination(std::unique_ptr<PrintDestination> destination) {
  parts_->printer = std::move(destination);
  return *this;
}
ApplicationBuilder& ApplicationBuilder::allow_automation(std::unique_ptr<AutomationSupport> automation) {
  parts_->automation = std::move(automation);
  return *this;
}
// When this is not called or the id is empty, build() falls back to the configuration's
// identifier.
ApplicationBuilder& ApplicationBuilder::set_application_id(std::string id) {
  parts_->application_id = std::move(id);
  return *this;
}

ApplicationBuilder& ApplicationBuilder::trust_certificate_authorities(std::string pem_file) {
  parts_->certificate_authorities = std::move(pem_file);
  return *this;
}

ApplicationBuilder& ApplicationBuilder::add_start_up_script(std::string source) {
  parts_->start_up_scripts.push_back(std::move(source));
  return *this;
}

// Origins collect here and are appended after the configuration's own in build(); duplicates are
// kept.
ApplicationBuilder& ApplicationBuilder::trust_origin(std::string origin) {
  parts_->trusted_origins.push_back(std::move(origin));
  return *this;
}

// Uses the builder up: parts_ moves into the application, so nothing may be set or built on this
// builder afterwards.
std::unique_ptr<Application> ApplicationBuilder::build(Configuration configuration) {
  configuration.trusted_origins.insert(configuration.trusted_origins.end(), parts_->trusted_origins.begin(),
                                       parts_->trusted_origins.end());
  // Reads the identifier before the move of configuration below would leave it emptied.
  if (parts_->application_id.empty()) parts_->application_id = configuration.identifier;
  // GApplication wants at least two elements joined by a dot: "org.example.quiz" passes, "quiz" is
  // refused.
  if (!g_application_id_is_valid(parts_->application_id.c_str()))
    throw std::runtime_error("\"" + parts_->application_id + "\" is not a valid application identifier");
  parts_->configuration = std::move(configuration);
  return std::make_unique<Application>(std::move(parts_));
}

namespace {

std::filesystem::path data_directory_for(const std::string& identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / identifier;
}

// hardware_concurrency() may return 0 when the count is unknown, and the clamp turns that into 4.
// Likewise 2 cores give 4 workers, 8 give 8 and 64 give 16.
unsigned worker_count() { return std::clamp(std::thread::hardware_concurrency(), 4u, 16u); }

}  // namespace

// The initialisers read the parts member, not built, which is empty once moved from, so parts has
// to be declared before the members that use it. A replacement opener or printer is moved out of
// parts here; later code must use Impl's own members.
Application::Impl::Impl(Application& owner, std::unique_ptr<ApplicationBuilder::Parts> built)
    : self(owner),
      parts(std::move(built)),
      configuration(*parts->configuration),
      data_directory(data_directory_for(configuration.identifier)),
      file_scope(*data_directory),
      asset_scope(*data_directory),
      pool(worker_count()),
      bridge(configuration.access),
      opener(parts->opener ? std::move(parts->opener) : gtk::system_opener()),
      printer(parts->printer ? std::move(parts->printer) : gtk::print_dialog()) {}

Application::Application(std::unique_ptr<ApplicationBuilder::Parts> parts)
    : impl_(std::make_unique<Impl>(*this, std::move(parts))) {
  Impl& app = *impl_;
  // Without a display GTK would end the process on its own trap, half-way through the first window; building the
  // application fails here instead, with its cause.
  if (!gtk_init_check(nullptr, nullptr)) {
    // An unset and an empty DISPLAY are reported alike, as no display.
    const char* display = g_getenv("DISPLAY");
    throw std::runtime_error(display && *display ? "the display \"" + std::string(display) + "\" could not be opened"
                                                 : std::string("no display is set"));
  }
  gtk::choose_painting();
  // With G_APPLICATION_HANDLES_OPEN, files named on the command line arrive through the "open"
  // signal; a start without files arrives through "activate".
  app.gtk_application.reset(gtk_application_new(app.parts->application_id.c_str(), G_APPLICATION_HANDLES_OPEN));
  if (!app.gtk_application) throw std::runtime_error("the application could not be created");

  // The handler stays in parts and is called through app, which is safe to capture by reference
  // because impl_ keeps Impl at a fixed heap address.
  if (app.parts->commands)
    app.bridge.set_command_handler([&app](Call& call) { return app.parts->commands(app.self, call); });
  if (app.parts->file_system) add_file_operations(app.bridge, app.pool, app.files);
  if (app.parts->dialogs) gtk::add_dialog_operations(app);
  if (app.parts->opener_service) gtk::add_opener_operations(app);
  gtk::add_event_operations(app);
  gtk::add_window_operations(app);

  // The web view's storage goes beside the application's data directory, not inside it:
  // "org.example.quiz" gets "org.example.quiz-webview" there. The temporary strings live until the
  // end of the whole statement, so their pointers hold during the call.
  app.web_context.reset(webkit_web_context_new_with_website_data_manager(webkit_website_data_manager_new(
      "base-data-directory",
      (std::string(g_get_user_data_dir()) + "/" + app.configuration.identifier + "-webview").c_str(),
      "base-cache-directory", (std::string(g_get_user_cache_dir()) + "/" + app.configuration.identifier).c_str(),
      nullptr)));
  // This model turns WebKit's cache off to save memory, which suits pages that come from the
  // application itself.
  webkit_web_context_set_cache_model(app.web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  gtk::install_schemes(app);
  // Comes before run() creates the configured windows, so that what prepare() sets on the context
  // and on windows already holds for the first view.
  if (app.parts->automation) app.parts->automation->prepare(app.web_context.get(), app.windows);
}

Application::~Application() = default;

namespace {

// on_event points at the callback given to run(); a null pointer and an empty callback both mean
// that nobody listens.
void report(Application::Impl& app, const RunEvent& event) {
  if (app.on_event && *app.on_event) (*app.on_event)(app.self, event);
}

// GApplication emits this once, in the primary instance, before the first "activate" or "open". An
// ordinary first start therefore reports ready and then reopen.
void on_startup(GApplication*, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  gtk::install_menu(app);
  gtk::follow_desktop_colour_scheme();
  for (const WindowSpec& spec : app.configuration.windows) {
    try {
      app.windows.create(spec);
    } catch (const std::exception& error) {
      // An exception must not unwind through GLib's C frames, so it ends here, and one failed
      // window ends the whole process with status 101.
      g_printerr("The window %s could not be created: %s\n", spec.label.c_str(), error.what());
      std::exit(101);
    }
  }
  report(app, {RunEvent::Kind::ready, {}});
}

void present_main(Application::Impl& app) {
  if (gtk::AppWindow* main = app.windows.main()) gtk_window_present(main->window);
}

void on_activate(GApplication*, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  present_main(app);
  report(app, {RunEvent::Kind::reopen, {}});
}

// All files of one request go into a single event: two files give one opened_urls event with two
// URIs, in the order received. The URI string is freed after it is copied into the event.
void on_open(GApplication*, GFile** files, gint count, const gchar*, gpointer data) {
  auto& app = *static_cast<Application::Impl*>(data);
  RunEvent event{RunEvent::Kind::opened_urls, {}};
  for (gint index = 0; index < count; ++index)
    event.urls.emplace_back(gtk::OwnedString(g_file_get_uri(files[index])).get());
  present_main(app);
  report(app, event);
}

// Emitted before g_application_run returns, while run()'s callback is still valid.
void on_shutdown(GApplication*, gpointer data) {
  report(*static_cast<Application::Impl*>(data), {RunEvent::Kind::exit, {}});
}

}  // namespace

// Keeps only the address of on_event, so the callback must outlive the call. The first argument
// must be the program's name, because GApplication looks for files from the second one on.
int Application::run(const RunEventCallback& on_event, const std::vector<std::string>& arguments) {
  Impl& app = *impl_;
  app.on_event = &on_event;
  GApplication* application = G_APPLICATION(app.gtk_application.get());
  g_signal_connect(application, "startup", G_CALLBACK(on_startup), &app);
  g_signal_connect(application, "activate", G_CALLBACK(on_activate), &app);
  g_signal_connect(application, "open", G_CALLBACK(on_open), &app);
  g_signal_connect(application, "shutdown", G_CALLBACK(on_shutdown), &app);

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // The terminator is not counted: two arguments make an array of three pointers and an argc of 2.
  argv.push_back(nullptr);
  return g_application_run(application, static_cast<int>(arguments.size()), argv.data());
}

const Configuration& Application::configuration() const { return impl_->configuration; }
std::optional<std::filesystem::path> Application::app_local_data_dir() const { return impl_->data_directory; }
FileScope& Application::file_scope() { return impl_->file_scope; }
FileScope& Application::asset_scope() { return impl_->asset_scope; }
Opener& Application::opener() { return *impl_->opener; }
TaskPool& Application::tasks() { return impl_->pool; }
const std::string& Application::certificate_authorities() const { return impl_->parts->certificate_authorities; }

void Application::emit(std::string_view event, const Json& payload) {
  for (gtk::AppWindow* window : impl_->windows.all()) gtk::deliver_event(window->view, event, payload);
}

// A record whose view is null counts as no window, the same test that print_window makes.
bool Application::has_window(std::string_view label) const {
  const gtk::AppWindow* window = impl_->windows.find(label);
  return window && window->view;
}

void Application::print_window(std::string_view label) {
  gtk::AppWindow* window = impl_->windows.find(label);
  if (!window || !window->view) throw CommandError("The window " + std::string(label) + " was not found.");
  impl_->printer->print(window->view, window->window);
}

// Only asks for the close, as the title bar's button would; the window can still exist on return.
// An unknown label is ignored, whereas print_window throws.
void Application::close_window(std::string_view label) {
  if (gtk::AppWindow* window = impl_->windows.find(label)) gtk_window_close(window->window);
}

}  // namespace shell
