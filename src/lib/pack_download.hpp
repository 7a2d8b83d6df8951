#pragma once

#include <string>

#include "shell/application.hpp"

namespace app_lib {

// Downloads the published pack into pack-downloads, checks it and answers the file's path. Runs on the task pool;
// throws CommandError with the sentence the page shows.
[[nodiscard]] std::string download_pack(shell::Application& app, const std::string& pack_id);

}  // namespace app_lib
