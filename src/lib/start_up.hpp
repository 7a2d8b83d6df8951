#pragma once

#include <functional>

#include "shell/application.hpp"

namespace app_lib {

// Lets a special build change the shell before it is built; the shipped program passes none.
using Customisation = std::function<void(shell::ApplicationBuilder&)>;

// Starts the application and runs its event loop until it ends; answers the process's exit code.
int run(int argc, char** argv, const Customisation& customise = {});

}  // namespace app_lib
