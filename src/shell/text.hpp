#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The text as UTF-8, with U+FFFD for every byte sequence that is not.
[[nodiscard]] std::string valid_utf8(std::string_view bytes);

// The local path that a "file://" URL of this machine names, or nothing for any other URL.
[[nodiscard]] std::optional<std::string> local_path_of(const std::string& file_url);

}  // namespace shell
