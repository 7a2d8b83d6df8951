/*
 * Runs valid_utf8 and local_path_of over tables of input and expected output, so a new case needs
 * just another row.
 */
#include "shell/text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace shell {
namespace {

using namespace std::string_literals;

TEST(TextTest, ReplacesWhatIsNotUtf8AndKeepsTheRest) {
  // EF BF BD is U+FFFD in UTF-8. FF FE expects two of them, one for each bad byte, and a C3 cut
  // off at the end of the string expects one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"/home/quiz/.local/share", "/home/quiz/.local/share"},
      {"/home/zo\xC3\xAB/caf\xC3\xA9 \xE2\x9B\xB6", "/home/zo\xC3\xAB/caf\xC3\xA9 \xE2\x9B\xB6"},
      {"/home/zo\xEB/data", "/home/zo\xEF\xBF\xBD/data"},
      {"/home/\xFF\xFE", "/home/\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"/home/caf\xC3", "/home/caf\xEF\xBF\xBD"},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(valid_utf8(bytes), expected) << bytes;
}

TEST(TextTest, AFileUrlNamesTheLocalPathItEncodes) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"file:///tmp/a%20b.kqquiz", "/tmp/a b.kqquiz"},
      {"file:///tmp/%23quiz.csv", "/tmp/#quiz.csv"},
      {"file:///home/quiz/caf%C3%A9/Pub%20Night.kqquiz", "/home/quiz/café/Pub Night.kqquiz"},
      {"file:///home/quiz/packs/", "/home/quiz/packs/"},
      {"file://localhost/tmp/a.csv", "/tmp/a.csv"},
      {"file://quiz-server.example/tmp/a.csv", std::nullopt},
      {"file:///tmp/a%00b.csv", std::nullopt},
      {"file:///tmp/a\0b.csv"s, std::nullopt},
      {"https://kettlequarry.example/a.kqquiz", std::nullopt},
      {"/tmp/a.kqquiz", std::nullopt},
      {"a.kqquiz", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(local_path_of(url), expected) << url;
}

}  // namespace
}  // namespace shell
