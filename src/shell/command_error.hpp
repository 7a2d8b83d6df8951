#pragma once

#include <stdexcept>
#include <string>

namespace shell {

// The one way a command or a service operation fails: its sentence reaches the page as the call's rejection.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace shell
