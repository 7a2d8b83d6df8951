/*
 * Turns the access table into a map from service to permitted operations and answers queries from
 * it. The grant and the two scopes are only compared with the single form supported and then
 * dropped, so the operations alone reach the finished rules. A mismatch surfaces as
 * std::invalid_argument, whether require or the JSON library noticed it.
 */
#include "shell/access_rules.hpp"

#include <stdexcept>

namespace shell {
namespace {

void require(bool condition, const std::string& complaint) {
  if (!condition) throw std::invalid_argument("access table: " + complaint);
}

}  // namespace

AccessRules AccessRules::from_table(const Json& table) {
  try {
    require(table.is_object(), "not an object");
    const Json& grant = table.at("grant");
    // A size of 2, together with the two lookups that follow, leaves no room for a further key.
    require(grant.is_object() && grant.size() == 2, "a grant names its content and its windows, and nothing else");
    require(grant.at("content") == "local", "only grants for local content are known");
    require(grant.at("windows") == Json::array({"*"}), "only the window pattern \"*\" is known");

    const Json& scope = table.at("fileScope");
    // Arrays compare element by element, so the same two patterns in the other order are refused.
    require(scope.at("allow") == Json::array({"$APPLOCALDATA", "$APPLOCALDATA/**"}),
            "the file scope must be the app-local-data directory and everything below it");
    require(scope.at("deny").empty(), "deny rules are not supported");
    require(table.at("assetScope") == Json::array({"$APPLOCALDATA/**"}),
            "the asset scope must be everything below the app-local-data directory");

    const Json& services = table.at("operations");
    require(services.is_object(), "the operations must be listed by service");
    AccessRules rules;
    for (const auto& [service, operations] : services.items()) {
      require(operations.is_array(), "the operations of " + service + " must be a list");
      // Creates the entry even when the list is empty; a repeated operation merges into the set.
      auto& allowed = rules.operations_[service];
      for (const Json& operation : operations) {
        require(operation.is_string(), "an operation of " + service + " is not text");
        allowed.insert(operation.get<std::string>());
      }
    }
    return rules;
  } catch (const Json::exception& error) {
    // A missing key or a value of another kind is as malformed as a wrong value.
    throw std::invalid_argument(std::string("access table: ") + error.what());
  }
}

bool AccessRules::lists(std::string_view service, std::string_view operation) const {
  const auto found = operations_.find(service);
  // An unknown service and an unlisted operation both answer false; names must match exactly,
  // letter case included.
  return found != operations_.end() && found->second.contains(operation);
}

bool AccessRules::allows(std::string_view service, std::string_view operation, bool from_local_content) const {
  return from_local_content && lists(service, operation);
}

}  // namespace shell
