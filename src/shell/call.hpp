#pragma once
// One call from the page: a command of the program or an operation of a shell service.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_error.hpp"
#include "shell/json.hpp"
#include "shell/reply.hpp"

namespace shell {

struct Caller {
  std::string window_label;
  bool is_local_content = false;  // the calling page is served from the embedded assets
};

struct Call {
  std::string name;  // a command's name, or "service.operation"
  Json arguments = Json::object();
  std::vector<std::uint8_t> payload;  // raw bytes that travel beside the arguments, such as a file's content
  Caller caller;
  Reply reply;
};

// The argument `key`, converted before the body runs; a missing or ill-typed one fails the call with a sentence that
// names the command and the key.
[[nodiscard]] std::string text_argument(const Call& call, std::string_view key);
[[nodiscard]] std::optional<std::string> optional_text_argument(const Call& call, std::string_view key);
[[nodiscard]] bool flag_argument(const Call& call, std::string_view key, bool fallback);
[[nodiscard]] double number_argument(const Call& call, std::string_view key);

// Refuses text that would be cut short where it becomes a C string.
void require_no_nul(std::string_view text, std::string_view what);

}  // namespace shell
