#include "shell/url.hpp"

#include <webkit2/webkit2.h>

namespace shell {

// The web view's own parser follows the URL Standard, where GLib's does not (it reads the host of
// "https://evil.example\@site.example/" as "site.example").
std::optional<ParsedUrl> parse_url(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string address(text);
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(address.c_str());
  if (!origin) return std::nullopt;
  const char* scheme = webkit_security_origin_get_protocol(origin);
  const char* host = webkit_security_origin_get_host(origin);
  std::optional<ParsedUrl> parsed;
  if (scheme && *scheme) parsed = ParsedUrl{scheme, host ? host : ""};
  webkit_security_origin_unref(origin);
  return parsed;
}

}  // namespace shell
