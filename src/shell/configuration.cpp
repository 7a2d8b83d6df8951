/*
 * Turns version text into three numbers and back, rejecting text with fewer or more parts.
 */
#include "shell/configuration.hpp"

#include <charconv>
#include <stdexcept>

namespace shell {

Version Version::parse(std::string_view text) {
  unsigned parts[3] = {};
  const char* position = text.data();
  const char* const end = text.data() + text.size();
  for (int index = 0; index < 3; ++index) {
    if (index > 0) {
      // For "1.2" the text ends before the third part, so it throws here.
      if (position == end || *position != '.') throw std::invalid_argument("version has fewer than three parts");
      ++position;
    }
    // An unsigned parse takes no sign or space and reports overflow; leading zeros pass, so
    // "1.02.3" prints back as "1.2.3".
    const auto [next, error] = std::from_chars(position, end, parts[index]);
    if (error != std::errc() || next == position) throw std::invalid_argument("version part is not a number");
    position = next;
  }
  if (position != end) throw std::invalid_argument("version has more than three parts");
  return {parts[0], parts[1], parts[2]};
}

std::string Version::text() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

}  // namespace shell
