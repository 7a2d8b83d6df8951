/*
 * Puts the shell's configuration together from build constants, two JSON texts and the embedded
 * assets. The threaded variant lends a job on its own stack to a pthread, which fills in either
 * the result or the failure text. Joining that thread is what makes the job readable again without
 * a lock.
 */
#include "lib/configuration.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "build_settings.hpp"
#include "shell/json.hpp"

// A const at namespace scope is private to its file by default, so the definitions of these two
// need extern as well.
extern const std::string_view kq_window_json;
extern const std::string_view kq_access_json;

namespace app_lib {
namespace {

// A missing key or a value of the wrong type throws, so a malformed table never yields a
// half-filled window.
shell::WindowSpec window_from(const shell::Json& table) {
  return {table.at("label").get<std::string>(), table.at("page").get<std::string>(),
          table.at("title").get<std::string>(), table.at("width").get<double>(),
          table.at("height").get<double>(),     true};
}

// Drops all trailing slashes and nothing else: "a/b//" becomes "a/b".
std::string origin_of(std::string_view address) {
  while (address.ends_with('/')) address.remove_suffix(1);
  return std::string(address);
}

}  // namespace

shell::Configuration build_configuration(std::span<const shell::EmbeddedAsset> assets) {
  return {std::string(build_settings::product_name),
          shell::Version::parse(build_settings::version),
          std::string(build_settings::identifier),
          {window_from(shell::Json::parse(kq_window_json))},
          shell::AccessRules::from_table(shell::Json::parse(kq_access_json)),
          shell::AssetTable(assets),
          {origin_of(build_settings::default_server_url)}};
}

namespace {

struct ConfigurationJob {
  std::span<const shell::EmbeddedAsset> assets;
  std::optional<shell::Configuration> configuration;
  std::string failure;
};

void* run_job(void* data) {
  // Linux limits a thread name to 15 characters; a longer one would be refused.
  pthread_setname_np(pthread_self(), "app-context");
  auto& job = *static_cast<ConfigurationJob*>(data);
  try {
    // An exception that left a thread's start function would end the process without the message
    // printed below, so its text is carried back in the job.
    job.configuration = build_configuration(job.assets);
  } catch (const std::exception& error) {
    job.failure = error.what();
  }
  return nullptr;
}

}  // namespace

shell::Configuration build_configuration_on_its_thread(std::span<const shell::EmbeddedAsset> assets) {
  constexpr std::size_t stack_size = std::size_t{8} * 1024 * 1024;
  ConfigurationJob job{assets, std::nullopt, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int error = pthread_attr_setstacksize(&attributes, stack_size);
  pthread_t thread{};
  if (error == 0) error = pthread_create(&thread, &attributes, run_job, &job);
  pthread_attr_destroy(&attributes);
  // The pthread functions return their error number instead of setting errno, so one variable
  // serves both the stack size and the creation.
  if (error != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(error));
    std::exit(101);
  }
  pthread_join(thread, nullptr);
  if (!job.configuration) {
    std::fprintf(stderr, "creating the generated application context failed: %s\n", job.failure.c_str());
    std::exit(101);
  }
  return std::move(*job.configuration);
}

}  // namespace app_lib
