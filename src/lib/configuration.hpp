#pragma once

#include <span>

#include "shell/configuration.hpp"

namespace app_lib {

// The configuration from this build's fixed values and tables; throws when a table is malformed.
[[nodiscard]] shell::Configuration build_configuration(std::span<const shell::EmbeddedAsset> assets);

// Builds it on a thread of its own with an 8 MiB stack and waits. If that thread cannot start, or building fails in
// it, the process ends with exit code 101.
[[nodiscard]] shell::Configuration build_configuration_on_its_thread(std::span<const shell::EmbeddedAsset> assets);

}  // namespace app_lib
