#pragma once

#include "shell/application.hpp"

namespace app_lib {

// The program's own commands. Answers a call whose name is one of them, byte for byte, and reports true; leaves any
// other call to the shell, which rejects it.
bool handle_command(shell::Application& app, shell::Call& call);

}  // namespace app_lib
