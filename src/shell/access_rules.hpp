#pragma once
// Which operations of the shell's services the page may call, read from the access table in config/.

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "shell/json.hpp"

namespace shell {

class AccessRules {
 public:
  // Throws std::invalid_argument when the table is malformed or asks for a grant this shell cannot give.
  static AccessRules from_table(const Json& table);

  // Every grant is the same: local content, from any window.
  [[nodiscard]] bool allows(std::string_view service, std::string_view operation, bool from_local_content) const;
  [[nodiscard]] bool lists(std::string_view service, std::string_view operation) const;

 private:
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> operations_;
};

}  // namespace shell
