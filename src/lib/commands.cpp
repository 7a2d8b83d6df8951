/*
 * Looks up the name of a call in a fixed table and runs the function listed there. Each function
 * either answers through call.reply or throws shell::CommandError, which handle_command lets
 * through to its own caller. State that outlives a call, such as the opened URLs and the running
 * downloads, is fetched from the application by type and may be absent.
 */
#include "lib/commands.hpp"

#include <map>
#include <memory>

#include "build_settings.hpp"
#include "lib/opened_urls.hpp"
#include "lib/pack_download.hpp"
#include "lib/site_links.hpp"
#include "shell/text.hpp"

namespace app_lib {
namespace {

constexpr std::string_view print_window = "print-preview";

using Command = void (*)(shell::Application&, shell::Call&);

void print_pdf(shell::Application& app, shell::Call& call) {
  if (!app.has_window(print_window)) throw shell::CommandError("Print preview window not found");
  app.print_window(print_window);
  call.reply.succeed(nullptr);
}

// Unlike print_pdf, a window that is already gone is no error here, so closing twice gets the same
// null answer.
void close_print_window(shell::Application& app, shell::Call& call) {
  if (app.has_window(print_window)) app.close_window(print_window);
  call.reply.succeed(nullptr);
}

void open_kettlequarry_url(shell::Application& app, shell::Call& call) {
  open_site_page(app.opener(), shell::text_argument(call, "url"), build_settings::site_domain);
  call.reply.succeed(nullptr);
}

// Taking the URLs empties the store, so a second call gets only what arrived in between. Without a
// store the answer is an empty list.
void get_opened_urls(shell::Application& app, shell::Call& call) {
  const auto store = app.state<OpenedUrls>();
  call.reply.succeed(store ? store->take_all() : std::vector<std::string>{});
}

// A path may hold bytes that are not UTF-8, so it is converted before it goes into a reply. An
// unknown directory becomes empty text.
std::string data_directory_text(const shell::Application& app) {
  const auto directory = app.app_local_data_dir();
  return directory ? shell::valid_utf8(directory->string()) : std::string();
}

void get_diagnostics(shell::Application& app, shell::Call& call) {
  call.reply.succeed({{"appLocalData", data_directory_text(app)},
                      {"arch", build_settings::arch},
                      {"platform", build_settings::platform},
                      {"version", app.configuration().version.text()}});
}

void get_app_local_data_dir(shell::Application& app, shell::Call& call) {
  // Tested here because data_directory_text would hide the missing directory behind empty text.
  if (!app.app_local_data_dir()) throw shell::CommandError("The app-local-data directory could not be determined.");
  call.reply.succeed(data_directory_text(app));
}

// The download runs on a thread of its own; the call is answered from there when it ends.
void download_owned_pack(shell::Application& app, shell::Call& call) {
  const auto downloads = app.state<Downloads>();
  if (!downloads) throw shell::CommandError("Downloading packs is not available.");
  // The call is moved away, so nothing after this line may use it. The check for the store has to
  // come earlier, while the call is still whole.
  downloads->start(app, std::make_shared<shell::Call>(std::move(call)));
}

const std::map<std::string, Command, std::less<>> commands = {
    {"print_pdf", print_pdf},
    {"close_print_window", close_print_window},
    {"open_kettlequarry_url", open_kettlequarry_url},
    {"get_opened_urls", get_opened_urls},
    {"get_diagnostics", get_diagnostics},
    {"get_app_local_data_dir", get_app_local_data_dir},
    {"download_owned_pack", download_owned_pack},
};

}  // namespace

bool handle_command(shell::Application& app, shell::Call& call) {
  const auto found = commands.find(call.name);
  if (found == commands.end()) return false;
  found->second(app, call);
  return true;
}

}  // namespace app_lib
