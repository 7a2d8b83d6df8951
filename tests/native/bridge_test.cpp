/*
 * Sends route strings through a bridge and compares the text the page gets back, along with which
 * handler or operation body ran. A route starting with `command/` goes to the one command handler,
 * which may decline it; a route starting with `service/` is checked against the access rules
 * before a registered body may run. Both kinds answer through the call's reply, which lands in a
 * RecordedAnswers and is read back as "ok: ..." or "failed: ...". Later tests cover bodies that
 * throw, answer twice, stay silent or move the call away.
 */
#include "shell/bridge.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bridge_fixtures.hpp"

namespace shell {
namespace {

using kq_test::main_page;
using kq_test::RecordedAnswers;
using kq_test::remote_page;
using kq_test::rules_granting;
using namespace std::string_literals;

// A bridge that grants fs.exists and dialog.message. It has bodies for fs.exists and for dialog.confirm, which is not
// granted; dialog.message has none. `ran_` lists the bodies that ran.
class BridgeTest : public ::testing::Test {
 protected:
  // Each body notes its name before it answers, so a refusal that comes too late, after the body
  // has started, still shows up in `ran_`.
  BridgeTest() {
    bridge_.add_operation("fs", "exists", [this](Call& call) {
      ran_.push_back(call.name);
      call.reply.succeed(true);
    });
    bridge_.add_operation("dialog", "confirm", [this](Call& call) {
      ran_.push_back(call.name);
      call.reply.succeed(true);
    });
  }

  // Dispatches one call and answers what the page received.
  std::string dispatch(std::string_view route, const Caller& caller = main_page) {
    // A new recorder for each call keeps answers from mixing. It is read right after dispatch
    // returns, so this helper suits only handlers that answer, or drop the call, before they
    // return.
    RecordedAnswers answers;
    bridge_.dispatch(route, answers.call(caller));
    return answers.only();
  }

  Bridge bridge_{rules_granting({{"fs", Json::array({"exists"})}, {"dialog", Json::array({"message"})}})};
  std::vector<std::string> ran_;
};

// The name is percent-decoded and then handed to the handler as it is: no case folding, no
// trimming, no prefix match.
TEST_F(BridgeTest, MatchesCommandNamesByteForByte) {
  const std::set<std::string, std::less<>> known = {"get_diagnostics", "get_opened_urls"};
  std::vector<std::string> offered;
  bridge_.set_command_handler([&](Call& call) {
    // Noted before the lookup, so the names that are declined are recorded too.
    offered.push_back(call.name);
    // Returning false gives the call back unanswered, and the bridge then writes the "not found"
    // sentence itself.
    if (!known.contains(call.name)) return false;
    call.reply.succeed(call.name);
    return true;
  });
  // `%5F` decodes to an underscore, so the second row finds the command. `%20` decodes to a space
  // that stays in the name, which is why the fourth sentence has two spaces before "not found".
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"command/get_diagnostics", "get_diagnostics", R"(ok: "get_diagnostics")"},
      {"command/get%5Fdiagnostics", "get_diagnostics", R"(ok: "get_diagnostics")"},
      {"command/Get_diagnostics", "Get_diagnostics", "failed: Command Get_diagnostics not found"},
      {"command/get_diagnostics%20", "get_diagnostics ", "failed: Command get_diagnostics  not found"},
      {"command/%20get_diagnostics", " get_diagnostics", "failed: Command  get_diagnostics not found"},
      {"command/get_diag", "get_diag", "failed: Command get_diag not found"},
      {"command/get_diagnostics_now", "get_diagnostics_now", "failed: Command get_diagnostics_now not found"},
      {"command/get_cli_args", "get_cli_args", "failed: Command get_cli_args not found"},
  };
  for (const auto& [route, name, expected] : cases) {
    offered.clear();
    EXPECT_EQ(dispatch(route), expected) << route;
    EXPECT_EQ(offered, std::vector<std::string>{name}) << route;
  }
  // The command routes above never reached an operation body.
  EXPECT_TRUE(ran_.empty());
}

// One caller gets its command answered and its operation refused. The refusal hangs on the
// caller's flag and not on its window label: the same label with the flag set to true is allowed.
TEST_F(BridgeTest, TheAccessRulesBindOperationsNotCommands) {
  bridge_.set_command_handler([](Call& call) {
    call.reply.succeed(call.caller.window_label);
    return true;
  });
  const Caller answer_sheet_elsewhere{"print-preview", false};
  EXPECT_EQ(dispatch("command/print_pdf", answer_sheet_elsewhere), R"(ok: "print-preview")");
  EXPECT_EQ(dispatch("service/fs/exists", answer_sheet_elsewhere), "failed: fs.exists is not allowed.");
  EXPECT_EQ(dispatch("service/fs/exists", {"print-preview", true}), "ok: true");
}

// The expected sentences show the order of the checks: first the shape of the route, then the
// access rule, then whether a body exists. An operation that is neither granted nor present would
// be reported as not allowed.
TEST_F(BridgeTest, JudgesAServiceCallBeforeItsBodyRuns) {
  struct Case {
    std::string route;
    Caller caller;
    std::string expected;
    std::vector<std::string> ran;
  };
  // Decoding comes before judging: `con%66irm` becomes `confirm` and is refused under that name.
  // Whatever follows the second part stays in the operation's name, so `fs/exists/again` is judged
  // as `exists/again`, while `service/fs` has no operation and so no route.
  const std::vector<Case> cases = {
      {"service/fs/exists", main_page, "ok: true", {"fs.exists"}},
      {"service/f%73/exist%73", main_page, "ok: true", {"fs.exists"}},
      {"service/fs/exists", remote_page, "failed: fs.exists is not allowed.", {}},
      {"service/dialog/confirm", main_page, "failed: dialog.confirm is not allowed.", {}},
      {"service/dialog/con%66irm", main_page, "failed: dialog.confirm is not allowed.", {}},
      {"service/dialog/message", main_page, "failed: dialog.message is not available in this application.", {}},
      {"service/FS/exists", main_page, "failed: FS.exists is not allowed.", {}},
      {"service/fs/exists/again", main_page, "failed: fs.exists/again is not allowed.", {}},
      {"service/fs", main_page, "failed: The bridge has no route service/fs.", {}},
      {"services/fs/exists", main_page, "failed: The bridge has no route services/fs/exists.", {}},
      {"fs/exists", main_page, "failed: The bridge has no route fs/exists.", {}},
      {"", main_page, "failed: The bridge has no route .", {}},
  };
  for (const auto& [route, caller, expected, ran] : cases) {
    ran_.clear();
    EXPECT_EQ(dispatch(route, caller), expected) << route;
    EXPECT_EQ(ran_, ran) << route;
  }
}

// A CommandError's text reaches the page unchanged, another standard exception gets a prefix, and
// a thrown value that is no exception gives a fixed sentence because it has no text to show.
TEST_F(BridgeTest, FailsTheCallWithTheSentenceOfWhateverABodyThrows) {
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[] { throw CommandError("Print preview window not found"); }, "failed: Print preview window not found"},
      {[] { throw std::runtime_error("disk full"); }, "failed: The call failed: disk full"},
      {[] { throw 7; }, "failed: The call failed."},
  };
  for (const auto& [body, expected] : cases) {
    // A plain reference can be captured by the lambdas below on compilers that do not let them
    // capture a structured binding.
    const std::function<void()>& throws = body;
    bridge_.set_command_handler([&](Call&) {
      throws();
      return true;
    });
    // Registering fs.exists again puts this body in place of the fixture's. Both lambdas refer to
    // this pass's `throws`, so they may be called only until the pass ends; the next pass
    // registers new ones.
    bridge_.add_operation("fs", "exists", [&](Call&) { throws(); });
    EXPECT_EQ(dispatch("command/print_pdf"), expected);
    EXPECT_EQ(dispatch("service/fs/exists"), expected);
  }
}

// The first answer wins. A second answer, a later exception or a returned false changes nothing,
// and a call that was taken but never answered gets a sentence from the bridge's side.
TEST_F(BridgeTest, AnswersEveryCallExactlyOnce) {
  const std::vector<std::tuple<const char*, std::function<bool(Call&)>, std::string>> cases = {
      {"takes the call and answers nothing", [](Call&) { return true; }, "failed: The call ended without an answer."},
      {"answers twice",
       [](Call& call) {
         call.reply.succeed(1);
         call.reply.fail("too late");
         return true;
       },
       "ok: 1"},
      {"fails, then succeeds",
       [](Call& call) {
         call.reply.fail("first");
         call.reply.succeed(2);
         return true;
       },
       "failed: first"},
      {"answers, then throws",
       [](Call& call) -> bool {
         // The lambda needs its written return type: with no return statement it would deduce void
         // and not fit the handler's signature.
         call.reply.succeed(1);
         throw CommandError("too late");
       },
       "ok: 1"},
      {"answers, then gives the call back",
       [](Call& call) {
         call.reply.succeed(1);
         return false;
       },
       "ok: 1"},
  };
  for (const auto& [label, handler, expected] : cases) {
    bridge_.set_command_handler(handler);
    EXPECT_EQ(dispatch("command/get_diagnostics"), expected) << label;
  }
}

// Moving a call moves the duty to answer with it. The husk left in dispatch stays silent, and the
// new holder must answer or, by destroying the call, let the closing sentence go out.
TEST_F(BridgeTest, ACallTakenAwayIsAnsweredOnlyByItsNewHolder) {
  std::optional<Call> held;
  bridge_.set_command_handler([&](Call& call) {
    held.emplace(std::move(call));
    return true;
  });

  RecordedAnswers answered_later;
  bridge_.dispatch("command/download_owned_pack", answered_later.call());
  EXPECT_EQ(answered_later.count(), 0U) << "the moved-from call must not answer";
  ASSERT_TRUE(held);
  EXPECT_EQ(held->name, "download_owned_pack");
  held->reply.succeed("/data/pack-downloads/pub-1.kqquiz");
  EXPECT_EQ(answered_later.only(), R"(ok: "/data/pack-downloads/pub-1.kqquiz")");

  RecordedAnswers dropped;
  // The handler's emplace destroys the first held call here. That one has already answered, so it
  // sends nothing more.
  bridge_.dispatch("command/download_owned_pack", dropped.call());
  EXPECT_EQ(dropped.count(), 0U);
  // Destroying the unanswered call is what sends the sentence checked next; until then the page is
  // still waiting.
  held.reset();
  EXPECT_EQ(dropped.only(), "failed: The call ended without an answer.");
}

TEST(ReplyTest, SendsJsonRawBytesOrText) {
  RecordedAnswers json;
  // The lone byte FF is not valid UTF-8 and comes out as EF BF BD, the encoding of U+FFFD.
  json.call().reply.succeed(Json{{"appLocalData", "/home/quiz\xFFmaster/data"s}});
  EXPECT_EQ(json.only(), "ok: {\"appLocalData\":\"/home/quiz\xEF\xBF\xBDmaster/data\"}")
      << "text that is not UTF-8 is replaced, not refused";
  EXPECT_EQ(json.first().content_type, "application/json");

  RecordedAnswers bytes;
  bytes.call().reply.succeed_with_bytes({'P', 'K', 0x00, 0xFF});
  // The `s` suffix keeps the NUL and the byte after it; as a plain C string the expected text
  // would end at "PK".
  EXPECT_EQ(bytes.only(), "ok: PK\0\xFF"s);
  EXPECT_EQ(bytes.first().content_type, "application/octet-stream");

  RecordedAnswers text;
  text.call().reply.fail("Only secure KettleQuarry links can be opened.");
  EXPECT_EQ(text.only(), "failed: Only secure KettleQuarry links can be opened.");
  EXPECT_EQ(text.first().content_type, "text/plain; charset=utf-8");
}

}  // namespace
}  // namespace shell
