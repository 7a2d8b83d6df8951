#pragma once
// The application's configuration: fixed when the program is built, taken in once at start-up.

#include <string>
#include <string_view>
#include <vector>

#include "shell/access_rules.hpp"
#include "shell/asset_table.hpp"

namespace shell {

struct Version {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;

  // Three dot-separated numbers; throws std::invalid_argument otherwise.
  static Version parse(std::string_view text);
  [[nodiscard]] std::string text() const;
};

struct WindowSpec {
  std::string label;
  std::string page;  // relative to the root of the embedded assets, with any query
  std::string title;
  double width = 0;
  double height = 0;
  bool resizable = true;
};

struct Configuration {
  std::string product_name;
  Version version;
  std::string identifier;  // names the app-local-data directory
  std::vector<WindowSpec> windows;
  AccessRules access;
  AssetTable assets;
  // Origins that the page may fetch from without CORS headers: the pack server's.
  std::vector<std::string> trusted_origins;
};

}  // namespace shell
