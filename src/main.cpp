/*
 * Hands the process's arguments to app_lib::run and returns its exit code.
 */
#include "lib/start_up.hpp"

namespace app {

int main(int argc, char** argv) { return app_lib::run(argc, argv); }

}  // namespace app

int main(int argc, char** argv) { return app::main(argc, argv); }
