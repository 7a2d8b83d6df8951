#pragma once

#include <string>

namespace shell {

// Opens an address with the system's default application for it, never through a command shell.
class Opener {
 public:
  virtual ~Opener() = default;
  // Waits until the system's opener has accepted or refused the address.
  virtual bool open(const std::string& address) = 0;
};

}  // namespace shell
