#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct ParsedUrl {
  std::string scheme;  // lower case, without ":"
  std::string host;    // lower case, in its ASCII form; empty when the URL has none
};

// Parses an absolute URL as the web view does; text with a NUL is no URL.
[[nodiscard]] std::optional<ParsedUrl> parse_url(std::string_view text);

}  // namespace shell
