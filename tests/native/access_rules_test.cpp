/*
 * Checks the access rules against the table in config/access.json, read from the source tree. Two
 * tests ask the rules built from it about pairs of service and operation: those granted to local
 * content, and those refused even there. The third changes one thing at a time in a copy of the
 * table and expects from_table to throw. An edit to the shipped table can therefore fail these
 * tests with no change in the code.
 */
#include "shell/access_rules.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace shell {
namespace {

// Parsed anew on each call, so a caller can change its copy freely. KQ_SOURCE_DIR must be a string
// literal, because the compiler joins the rest of the path to it.
Json shipped_table() {
  std::ifstream file(KQ_SOURCE_DIR "/config/access.json");
  if (!file) throw std::runtime_error("the access table is missing");
  return Json::parse(file);
}

using ServiceOperation = std::pair<std::string, std::string>;

TEST(AccessRulesTest, AllowsEveryOperationThePageCallsFromLocalContentOnly) {
  const AccessRules rules = AccessRules::from_table(shipped_table());
  const std::vector<ServiceOperation> called = {
      {"fs", "exists"},
      {"fs", "mkdir"},
      {"fs", "read_text_file"},
      {"fs", "write_text_file"},
      {"fs", "read_file"},
      {"fs", "write_file"},
      {"fs", "remove"},
      {"fs", "rename"},
      {"fs", "read_dir"},
      {"fs", "stat"},
      {"dialog", "open"},
      {"dialog", "save"},
      {"dialog", "message"},
      {"event", "listen"},
      {"event", "unlisten"},
      {"webview", "get_all_webviews"},
      {"webview", "create_webview_window"},
      {"window", "show"},
      {"window", "set_focus"},
      {"opener", "open"},
  };
  for (const auto& [service, operation] : called) {
    // The last argument says whether the caller is local content. Asking both ways shows that the
    // grant depends on it: fs.exists passes with true and fails with false.
    EXPECT_TRUE(rules.allows(service, operation, true)) << service << "." << operation;
    EXPECT_FALSE(rules.allows(service, operation, false)) << service << "." << operation << " from elsewhere";
  }
}

TEST(AccessRulesTest, RefusesWhatThePageMustNotCall) {
  const AccessRules rules = AccessRules::from_table(shipped_table());
  const std::vector<ServiceOperation> refused = {
      {"dialog", "confirm"},
      {"window", "close"},
      {"window", "hide"},
      {"window", "set_size"},
      {"window", "set_title"},
      {"webview", "print"},
      // The file scope's two entries name no operation.
      {"fs", "scope-app-index"},
      {"fs", "scope-app-recursive"},
      // Names match exactly.
      {"fs", "Exists"},
      {"FS", "exists"},
      {"fs", "exists "},
      {"fs", ""},
      {"", "exists"},
      // The program's commands are not operations of a service.
      {"command", "get_diagnostics"},
  };
  for (const auto& [service, operation] : refused) {
    // Asked as local content, so a refusal cannot be put down to where the call came from.
    EXPECT_FALSE(rules.allows(service, operation, true)) << service << "." << operation;
    // No caller is given here, so this shows that the table itself does not name the operation.
    EXPECT_FALSE(rules.lists(service, operation)) << service << "." << operation;
  }
}

TEST(AccessRulesTest, RefusesATableThatAsksForWhatTheShellCannotGive) {
  // Each change edits the parsed table in place. The last wraps the whole table in an array, so
  // the outermost type is tested too.
  const std::vector<std::pair<const char*, std::function<void(Json&)>>> changes = {
      {"a deny rule", [](Json& table) { table["fileScope"]["deny"] = Json::array({"$APPLOCALDATA/secrets/**"}); }},
      {"a wider file scope", [](Json& table) { table["fileScope"]["allow"] = Json::array({"$HOME/**"}); }},
      {"no file scope", [](Json& table) { table.erase("fileScope"); }},
      {"a wider asset scope", [](Json& table) { table["assetScope"] = Json::array({"**"}); }},
      {"a grant for remote content", [](Json& table) { table["grant"]["content"] = "remote"; }},
      {"a grant for one window", [](Json& table) { table["grant"]["windows"] = Json::array({"main"}); }},
      {"a grant narrowed to web views", [](Json& table) { table["grant"]["webviews"] = Json::array({"main"}); }},
      {"a grant without windows", [](Json& table) { table["grant"].erase("windows"); }},
      {"a grant that is text", [](Json& table) { table["grant"] = "local"; }},
      {"operations that are text", [](Json& table) { table["operations"]["fs"] = "exists"; }},
      {"an operation that is a number", [](Json& table) { table["operations"]["dialog"].push_back(5); }},
      {"operations not listed by service",
       [](Json& table) { table["operations"] = Json::array({Json::array({"open"})}); }},
      {"no operations", [](Json& table) { table.erase("operations"); }},
      {"a list for a table", [](Json& table) { table = Json::array({table}); }},
  };
  // If the unchanged table were refused as well, each case below would pass without its change
  // being the cause.
  EXPECT_NO_THROW((void)AccessRules::from_table(shipped_table()));
  for (const auto& [label, change] : changes) {
    // A fresh copy for each case keeps one change from hiding the effect of the next.
    Json table = shipped_table();
    change(table);
    EXPECT_THROW((void)AccessRules::from_table(table), std::invalid_argument) << label;
  }
}

}  // namespace
}  // namespace shell
