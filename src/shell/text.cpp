#include "shell/text.hpp"

#include <glib.h>

#include <memory>

namespace shell {

std::string valid_utf8(std::string_view bytes) {
  std::unique_ptr<gchar, decltype(&g_free)> valid(
      g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())), g_free);
  return valid.get();
}

std::optional<std::string> local_path_of(const std::string& file_url) {
  if (file_url.find('\0') != std::string::npos) return std::nullopt;
  std::unique_ptr<gchar, decltype(&g_free)> path(g_filename_from_uri(file_url.c_str(), nullptr, nullptr), g_free);
  if (!path) return std::nullopt;
  return std::string(path.get());
}

}  // namespace shell
