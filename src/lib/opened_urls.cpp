/*
 * Handles URLs opened by the system: file access is granted first, then the URLs are stored and
 * announced, so a page that hears of a file finds its grant in place.
 */
#include "lib/opened_urls.hpp"

#include <filesystem>

#include "shell/text.hpp"

namespace app_lib {

void OpenedUrls::append(const std::vector<std::string>& urls) {
  std::lock_guard lock(mutex_);
  urls_.insert(urls_.end(), urls.begin(), urls.end());
}

std::vector<std::string> OpenedUrls::take_all() {
  std::lock_guard lock(mutex_);
  return std::exchange(urls_, {});
}

void on_run_event(shell::Application& app, const shell::RunEvent& event) {
  if (event.kind != shell::RunEvent::Kind::opened_urls) return;
  for (const std::string& url : event.urls) {
    const auto path = shell::local_path_of(url);
    // A URL without a local path gets no grant but is still stored and announced.
    if (!path) continue;
    std::error_code unreadable;
    // On an error is_directory gives false, so an unreadable path is granted as a single file, not
    // a tree.
    const bool is_file = !std::filesystem::is_directory(*path, unreadable);
    app.file_scope().grant(*path, is_file ? shell::Reach::file : shell::Reach::tree);
  }
  if (const auto store = app.state<OpenedUrls>()) store->append(event.urls);
  app.emit("open-file-deep-link", event.urls);
}

}  // namespace app_lib
