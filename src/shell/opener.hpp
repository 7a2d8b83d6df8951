#pragma once

#include <string>
#include <string_view>

namespace shell {

// Opens an address with the system's default application for it, never through a command shell.
class Opener {
 public:
  virtual ~Opener() = default;
  // Waits until the system's opener has accepted or refused the address.
  virtual bool open(const std::string& address) = 0;
};

// Whether the page may hand the address to the opener: "http://", "https://", "mailto:" or "tel:", then a letter, digit
// or underscore, then at least one more character that does not end a line. Text with a NUL never is.
[[nodiscard]] bool is_openable_address(std::string_view address);

}  // namespace shell
