#pragma once
// The page's calls, routed to the program's commands or to the operations of the shell's services. The access rules
// are applied here, before any operation runs, and this is the one place that catches a failure.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/access_rules.hpp"
#include "shell/call.hpp"

namespace shell {

// Takes a command call and answers it, now or later, and reports true; or leaves it untouched and reports false.
using CommandHandler = std::function<bool(Call&)>;
// Answers the call, now or later; may throw CommandError.
using Operation = std::function<void(Call&)>;

// Runs `body` for the call and fails the call with the sentence of whatever it throws.
void answer(Call& call, const std::function<void(Call&)>& body);

class Bridge {
 public:
  explicit Bridge(AccessRules rules) : rules_(std::move(rules)) {}

  void set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }
  void add_operation(const std::string& service, const std::string& operation, Operation body);

  // `route` is the still percent-encoded rest of the bridge's address: "command/NAME" or
  // "service/SERVICE/OPERATION".
  void dispatch(std::string_view route, Call call) const;

 private:
  void run_command(Call& call) const;
  void run_operation(std::string_view service, std::string_view operation, Call& call) const;

  AccessRules rules_;
  CommandHandler command_handler_;
  std::map<std::string, Operation, std::less<>> operations_;
};

}  // namespace shell
