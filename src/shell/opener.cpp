#include "shell/opener.hpp"

#include <array>

namespace shell {

// A loop over the first few characters, however long the address: a pattern matcher that recurses once per character
// would run out of stack on the main thread for a long one.
bool is_openable_address(std::string_view address) {
  if (address.find('\0') != std::string_view::npos) return false;
  constexpr std::array<std::string_view, 4> schemes = {"mailto:", "tel:", "http://", "https://"};
  for (const std::string_view scheme : schemes) {
    if (!address.starts_with(scheme) || address.size() < scheme.size() + 2) continue;
    const char first = address[scheme.size()];
    const char second = address[scheme.size() + 1];
    const bool word = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') ||
                      (first >= '0' && first <= '9') || first == '_';
    if (word && second != '\n' && second != '\r') return true;
  }
  return false;
}

}  // namespace shell
