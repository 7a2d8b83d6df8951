/*
 * Checks which addresses open_site_page hands to the system's opener and which it refuses. A
 * RecordingOpener stands in for the desktop, so a test can compare both the sentence of a failure
 * and the list of addresses that got through. open_with turns the thrown error into text for the
 * direct tests, while the last test goes through the bridge with JSON arguments. The host rule,
 * is_within_domain, is also tested by itself.
 */
#include "lib/site_links.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "bridge_fixtures.hpp"
#include "shell/bridge.hpp"
#include "shell/command_error.hpp"

namespace app_lib {
namespace {

using namespace std::string_literals;

constexpr std::string_view domain = "kettlequarry.example";
const std::string refused = "Only secure KettleQuarry links can be opened.";

// Stands for the system's opener: keeps every address it is given and accepts or refuses them all.
class RecordingOpener : public shell::Opener {
 public:
  explicit RecordingOpener(bool accepts = true) : accepts_(accepts) {}
  bool open(const std::string& address) override {
    // Recorded before the answer is given, so an opener that refuses still shows what it was asked
    // to open.
    opened.push_back(address);
    return accepts_;
  }
  std::vector<std::string> opened;

 private:
  bool accepts_;
};

// "" when the page was opened, otherwise the sentence of the refusal.
std::string open_with(shell::Opener& opener, const std::string& address) {
  try {
    open_site_page(opener, address, domain);
    return "";
  } catch (const shell::CommandError& error) {
    return error.what();
  }
}

TEST(SiteLinksTest, OpensPagesOfTheSiteExactlyAsWritten) {
  // Letter case, port, query, fragment and the non-ASCII host must reach the opener unchanged: the
  // check may interpret the address, but what is opened is the original text.
  const std::vector<std::string> addresses = {
      "https://kettlequarry.example",
      "https://kettlequarry.example/",
      "https://www.kettlequarry.example/download?platform=linux&arch=x86_64",
      "https://eu.downloads.www.kettlequarry.example/releases/1.0.5/notes#linux",
      "https://kettlequarry.example:8443/download",
      "HTTPS://KETTLEQUARRY.EXAMPLE/Download?Version=1.0.5",
      "https://Downloads.KettleQuarry.Example/",
      "https://bücher.kettlequarry.example/",
  };
  for (const std::string& address : addresses) {
    RecordingOpener opener;
    EXPECT_EQ(open_with(opener, address), "") << address;
    EXPECT_EQ(opener.opened, std::vector<std::string>{address});
  }
}

TEST(SiteLinksTest, RefusesEverythingElseWithoutOpeningIt) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"plain http on the domain", "http://kettlequarry.example/download"},
      {"another scheme on the domain", "ftp://kettlequarry.example/download"},
      {"the domain followed by a further label", "https://kettlequarry.example.evil/"},
      {"the domain's letters without a dot before them", "https://evilkettlequarry.example/"},
      {"only the domain's last label", "https://example/"},
      {"the domain in the path", "https://evil.example/kettlequarry.example/"},
      {"the domain in the query", "https://evil.example/?next=https://kettlequarry.example/"},
      {"the domain as user information", "https://kettlequarry.example@evil.example/"},
      {"a backslash before the @", "https://evil.example\\@kettlequarry.example/"},
      {"the domain in the fragment", "https://evil.example#@kettlequarry.example/"},
      {"a mail address", "mailto:quiz@kettlequarry.example"},
      {"a relative address", "kettlequarry.example/download"},
      {"not a URL", "download the latest version"},
      {"empty", ""},
      {"a NUL after a good address", "https://kettlequarry.example/\0"s},
      {"a NUL in the host", "https://evil.example\0.kettlequarry.example/"s},
  };
  for (const auto& [label, address] : cases) {
    RecordingOpener opener;
    EXPECT_EQ(open_with(opener, address), refused) << label;
    // The sentence alone would not show that the opener was left alone, so the list is checked as
    // well.
    EXPECT_TRUE(opener.opened.empty()) << label;
  }
}

TEST(SiteLinksTest, ReportsAnOpenerThatRefuses) {
  // The address passes the check here, so the failure comes from the opener's false and has its
  // own sentence.
  RecordingOpener opener(false);
  EXPECT_EQ(open_with(opener, "https://kettlequarry.example/download"),
            "The KettleQuarry download page could not be opened.");
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://kettlequarry.example/download"});
}

TEST(SiteLinksTest, ADomainContainsItselfAndItsSubdomainsOnly) {
  // A host matches when it equals the domain or ends with a dot and the domain.
  // "evilkettlequarry.example" has the right ending, but an l stands before it. An empty domain
  // contains nothing, not even an empty host.
  const std::vector<std::tuple<std::string_view, std::string_view, bool>> cases = {
      {"kettlequarry.example", "kettlequarry.example", true},
      {"www.kettlequarry.example", "kettlequarry.example", true},
      {"a.b.c.kettlequarry.example", "kettlequarry.example", true},
      {"evilkettlequarry.example", "kettlequarry.example", false},
      {"kettlequarry.example.evil", "kettlequarry.example", false},
      {"kettlequarry.exampl", "kettlequarry.example", false},
      {"example", "kettlequarry.example", false},
      {"", "kettlequarry.example", false},
      {"kettlequarry.example", "", false},
      {"", "", false},
  };
  for (const auto& [host, within, expected] : cases)
    EXPECT_EQ(is_within_domain(host, within), expected) << "'" << host << "' in '" << within << "'";
}

// The page's call as the bridge delivers it: the address is read before anything is opened.
TEST(SiteLinksTest, AnIllFormedAddressArgumentOpensNothing) {
  RecordingOpener opener;
  shell::Bridge bridge{kq_test::rules_granting(shell::Json::object())};
  // text_argument is evaluated before open_site_page is entered, so an argument that fails there
  // cannot reach the opener. The handler has no failure branch of its own; a failed answer is made
  // outside it.
  bridge.set_command_handler([&](shell::Call& call) {
    open_site_page(opener, shell::text_argument(call, "url"), domain);
    call.reply.succeed(nullptr);
    return true;
  });
  // Missing, number, null and misnamed arguments. The sentences name the command without the
  // "command/" prefix it is dispatched under.
  const std::vector<std::pair<shell::Json, std::string>> cases = {
      {shell::Json::object(), "failed: Command open_kettlequarry_url needs the argument url."},
      {{{"url", 5}}, "failed: The argument url of command open_kettlequarry_url must be text, not a number."},
      {{{"url", nullptr}}, "failed: The argument url of command open_kettlequarry_url must be text, not null."},
      {{{"href", "https://kettlequarry.example/"}}, "failed: Command open_kettlequarry_url needs the argument url."},
  };
  for (const auto& [arguments, expected] : cases) {
    kq_test::RecordedAnswers answers;
    bridge.dispatch("command/open_kettlequarry_url", answers.call(kq_test::main_page, arguments));
    EXPECT_EQ(answers.only(), expected) << arguments.dump();
  }
  // One opener serves all four cases, so this single check covers them together.
  EXPECT_TRUE(opener.opened.empty());

  kq_test::RecordedAnswers answers;
  // The extra argument from does not get in the way. The list then holds one address, the one from
  // this call.
  bridge.dispatch("command/open_kettlequarry_url",
                  answers.call(kq_test::main_page, {{"url", "https://kettlequarry.example/"}, {"from", "notice"}}));
  EXPECT_EQ(answers.only(), "ok: null");
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://kettlequarry.example/"});
}

}  // namespace
}  // namespace app_lib
