#pragma once
// Calls whose answers are kept for a test to read, as the page would receive them, and rules for a bridge.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/access_rules.hpp"
#include "shell/call.hpp"

namespace kq_test {

inline const shell::Caller main_page{"main", true};
inline const shell::Caller remote_page{"main", false};

// Rules that grant the given operations, by service, as the shipped table grants its own.
inline shell::AccessRules rules_granting(const shell::Json& operations) {
  return shell::AccessRules::from_table(
      {{"grant", {{"content", "local"}, {"windows", shell::Json::array({"*"})}}},
       {"fileScope", {{"allow", {"$APPLOCALDATA", "$APPLOCALDATA/**"}}, {"deny", shell::Json::array()}}},
       {"assetScope", shell::Json::array({"$APPLOCALDATA/**"})},
       {"operations", operations}});
}

class RecordedAnswers {
 public:
  // A call from `caller` whose answers land here; the bridge fills in its name.
  [[nodiscard]] shell::Call call(const shell::Caller& caller = main_page,
                                 shell::Json arguments = shell::Json::object()) {
    shell::Call made{"", std::move(arguments), {}, caller, shell::Reply(std::make_unique<Recorder>(answers_))};
    return made;
  }

  [[nodiscard]] std::size_t count() const { return answers_->size(); }

  // The one answer as "ok: BODY" or "failed: TEXT", or how many answers there were instead of one.
  [[nodiscard]] std::string only() const {
    if (answers_->size() != 1) return std::to_string(answers_->size()) + " answers";
    const shell::Response& answer = answers_->front();
    const std::string body(answer.body.begin(), answer.body.end());
    return (answer.outcome == shell::Response::Outcome::success ? "ok: " : "failed: ") + body;
  }

  [[nodiscard]] const shell::Response& first() const { return answers_->front(); }

 private:
  using Log = std::vector<shell::Response>;

  class Recorder : public shell::Responder {
   public:
    explicit Recorder(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void respond(shell::Response response) override { log_->push_back(std::move(response)); }

   private:
    std::shared_ptr<Log> log_;
  };

  std::shared_ptr<Log> answers_ = std::make_shared<Log>();
};

}  // namespace kq_test
