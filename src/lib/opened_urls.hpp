#pragma once
// Files the system asks the running application to open: made readable by the page, kept for a page that is not
// listening yet, and announced to every page.

#include <mutex>
#include <string>
#include <vector>

#include "shell/application.hpp"

namespace app_lib {

class OpenedUrls {
 public:
  void append(const std::vector<std::string>& urls);
  // Everything since the last call, in arrival order; the store is empty afterwards.
  [[nodiscard]] std::vector<std::string> take_all();

 private:
  std::mutex mutex_;
  std::vector<std::string> urls_;
};

void on_run_event(shell::Application& app, const shell::RunEvent& event);

}  // namespace app_lib
