#pragma once
// The desktop application: windows showing the embedded page, the bridge with its services, the event loop. The
// toolkit stays behind this header.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "shell/bridge.hpp"
#include "shell/configuration.hpp"
#include "shell/file_scope.hpp"
#include "shell/json.hpp"
#include "shell/opener.hpp"
#include "shell/task_pool.hpp"

namespace shell {

class Application;

// What happens to the running application, as the event loop reports it.
struct RunEvent {
  enum class Kind {
    ready,        // the windows of the configuration exist
    reopen,       // the application was started again without files
    opened_urls,  // the system asked the application to open files
    exit,         // the loop is ending
  };
  Kind kind = Kind::ready;
  std::vector<std::string> urls;  // for opened_urls: full URL texts, in the order given
};

using RunEventCallback = std::function<void(Application&, const RunEvent&)>;
// Takes a call of one of the program's commands, as the bridge's CommandHandler does.
using ApplicationCommandHandler = std::function<bool(Application&, Call&)>;

// Ways for a special build, such as the executable that the tests drive, to change how the shell works. Each is
// defined beside the toolkit code; the shipped program takes none of them.
class AutomationSupport;
class PrintDestination;

class ApplicationBuilder {
 public:
  ApplicationBuilder();
  ApplicationBuilder(ApplicationBuilder&&) noexcept;
  ~ApplicationBuilder();

  ApplicationBuilder& register_dialogs();
  ApplicationBuilder& register_file_system();
  ApplicationBuilder& register_opener();
  ApplicationBuilder& set_command_handler(ApplicationCommandHandler handler);

  ApplicationBuilder& replace_opener(std::unique_ptr<Opener> opener);
  ApplicationBuilder& replace_print_destination(std::unique_ptr<PrintDestination> destination);
  ApplicationBuilder& allow_automation(std::unique_ptr<AutomationSupport> automation);
  ApplicationBuilder& set_application_id(std::string id);
  // Trusts the certificate authorities of a PEM file, in place of the system's, for the program's own downloads.
  ApplicationBuilder& trust_certificate_authorities(std::string pem_file);
  // One more script that every page of the application runs before its own, after the bridge's.
  ApplicationBuilder& add_start_up_script(std::string source);
  // Lets the page fetch from one more origin, such as a test's own server, that sends no CORS headers.
  ApplicationBuilder& trust_origin(std::string origin);

  // Throws std::runtime_error when a service cannot start.
  std::unique_ptr<Application> build(Configuration configuration);

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

class Application {
 public:
  explicit Application(std::unique_ptr<ApplicationBuilder::Parts> parts);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the event loop on the calling thread, the process's main thread, until the application ends. `arguments`
  // are the process's: files named there are opened as the system's requests.
  int run(const RunEventCallback& on_event, const std::vector<std::string>& arguments);

  [[nodiscard]] const Configuration& configuration() const;
  // The identifier's folder in the per-user data location; neither created nor tested here.
  [[nodiscard]] std::optional<std::filesystem::path> app_local_data_dir() const;
  FileScope& file_scope();
  FileScope& asset_scope();
  Opener& opener();
  TaskPool& tasks();
  // A PEM file whose authorities the program's downloads trust in place of the system's; empty for the system's.
  [[nodiscard]] const std::string& certificate_authorities() const;

  // Sends an event to every page of every window; pages that don't listen ignore it.
  void emit(std::string_view event, const Json& payload);

  // A window counts as found if it exists and shows its web view. Both throw CommandError with the shell's text.
  [[nodiscard]] bool has_window(std::string_view label) const;
  void print_window(std::string_view label);
  void close_window(std::string_view label);

  // App-wide state: one record of each type, registered before the loop runs and reachable from every thread.
  template <typename State>
  void manage(std::shared_ptr<State> state) {
    states_.insert_or_assign(std::type_index(typeid(State)), std::move(state));
  }
  template <typename State>
  [[nodiscard]] std::shared_ptr<State> state() const {
    const auto found = states_.find(std::type_index(typeid(State)));
    return found == states_.end() ? nullptr : std::static_pointer_cast<State>(found->second);
  }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace shell
