#include "shell/text.hpp"

#include <glib.h>

#include <memory>
#include <string_view>

namespace shell {

std::string valid_utf8(std::string_view bytes) {
  std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())),
                                                  g_free);
  return valid.get();
}

std::optional<std::string> local_path_of(const std::string& file_url) {
  if (file_url.find('\0') != std::string::npos) return std::nullopt;
  gchar* host = nullptr;
  std::unique_ptr<gchar, decltype(&g_free)> path(g_filename_from_uri(file_url.c_str(), &host, nullptr), g_free);
  const std::unique_ptr<gchar, decltype(&g_free)> owned_host(host, g_free);
  if (!path) return std::nullopt;
  // A file URL with a host other than this machine names a file over there, not the local file of the same path.
  if (host && *host && std::string_view(host) != "localhost") return std::nullopt;
  return std::string(path.get());
}

}  // namespace shell
