#include "lib/pack_download.hpp"

#include "shell/command_error.hpp"

namespace app_lib {

std::string download_pack(shell::Application&, const std::string&) {
  throw shell::CommandError("Downloading packs is not available in this build.");
}

}  // namespace app_lib
