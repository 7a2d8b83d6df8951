/*
 * Routes a page's call to the command handler or to a registered service operation and turns what
 * is thrown on the way into a failed reply. dispatch first sets the call's name, on which the
 * later lookup and the error texts rely. Operations are stored under "service.operation", the same
 * form that dispatch builds.
 */
#include "shell/bridge.hpp"

#include <exception>

#include "shell/asset_table.hpp"

namespace shell {

// Covers only what is thrown while body runs; work that answers later has left this try block and
// must report its own failures.
void answer(Call& call, const std::function<void(Call&)>& body) {
  try {
    body(call);
  } catch (const CommandError& error) {
    call.reply.fail(error.what());
  } catch (const std::exception& error) {
    call.reply.fail(std::string("The call failed: ") + error.what());
  } catch (...) {
    call.reply.fail("The call failed.");
  }
}

void Bridge::add_operation(const std::string& service, const std::string& operation, Operation body) {
  operations_.insert_or_assign(service + "." + operation, std::move(body));
}

void Bridge::dispatch(std::string_view route, Call call) const {
  answer(call, [&](Call& current) {
    if (route.starts_with("command/")) {
      current.name = percent_decode(route.substr(std::string_view("command/").size()));
      run_command(current);
      return;
    }
    if (route.starts_with("service/")) {
      const std::string_view rest = route.substr(std::string_view("service/").size());
      // The slash is sought before decoding, so an escaped one stays inside a name: "a%2Fb/c" is
      // service "a/b" with operation "c".
      const auto slash = rest.find('/');
      if (slash != std::string_view::npos) {
        const std::string service = percent_decode(rest.substr(0, slash));
        const std::string operation = percent_decode(rest.substr(slash + 1));
        current.name = service + "." + operation;
        run_operation(service, operation, current);
        return;
      }
    }
    throw CommandError("The bridge has no route " + percent_decode(route) + ".");
  });
}

void Bridge::run_command(Call& call) const {
  // An unset handler and one that reports false end in the same reply.
  if (command_handler_ && command_handler_(call)) return;
  call.reply.fail("Command " + call.name + " not found");
}

void Bridge::run_operation(std::string_view service, std::string_view operation, Call& call) const {
  // Permission is tested before existence, so a forbidden name gets the same answer whether or not
  // it is registered.
  if (!rules_.allows(service, operation, call.caller.is_local_content))
    throw CommandError(call.name + " is not allowed.");
  const auto found = operations_.find(call.name);
  if (found == operations_.end()) throw CommandError(call.name + " is not available in this application.");
  found->second(call);
}

}  // namespace shell
