/*
 * Assembles the shell, registers the app-wide state and runs the event loop, whose result is
 * returned to the caller. The state goes in between build and run, because the exit event looks
 * Downloads up and uses it without a null test.
 */
#include "lib/start_up.hpp"

#include <cstdio>
#include <cstdlib>

#include "lib/commands.hpp"
#include "lib/configuration.hpp"
#include "lib/opened_urls.hpp"
#include "lib/pack_download.hpp"

namespace app_lib {

int run(int argc, char** argv, const Customisation& customise) {
  shell::ApplicationBuilder builder;
  builder.register_dialogs().register_file_system().register_opener();
  builder.set_command_handler(handle_command);
  // An empty function is skipped, since calling one throws.
  if (customise) customise(builder);

  shell::Configuration configuration = build_configuration_on_its_thread(shell::embedded_page_assets());

  std::unique_ptr<shell::Application> app;
  try {
    app = builder.build(std::move(configuration));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "running the application failed: %s\n", error.what());
    std::exit(101);
  }
  // Registered before the loop starts, so that a file that starts the application is kept for the page.
  app->manage(std::make_shared<OpenedUrls>());
  app->manage(std::make_shared<Downloads>());
  return app->run(
      [](shell::Application& running, const shell::RunEvent& event) {
        on_run_event(running, event);
        // Comes after on_run_event, so the program's own handling of the exit event is over when
        // the downloads are stopped.
        if (event.kind == shell::RunEvent::Kind::exit) running.state<Downloads>()->stop();
      },
      std::vector<std::string>(argv, argv + argc));
}

}  // namespace app_lib
