/*
 * Reads typed arguments out of a call's JSON and checks both the values and the sentences given
 * when an argument is missing or of the wrong type. Each case builds a call with `call_of`, runs
 * one reader inside `outcome_of`, and compares a single string, so values and refusals fit in the
 * same table. Across the readers no JSON type is converted into another: text is not read as a
 * number, nor a number as a flag.
 */
#include "shell/call.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace shell {
namespace {

using namespace std::string_literals;

// The reply is built on a null pointer because these tests only read arguments; the call is
// dropped without being answered.
Call call_of(std::string name, Json arguments) {
  return {std::move(name), std::move(arguments), {}, {"main", true}, Reply(nullptr)};
}

// What a reader answers as text, or the sentence it fails with.
template <typename Read>
std::string outcome_of(Read read) {
  try {
    // Only a CommandError becomes text. Another exception passes through and fails the test, so a
    // reader cannot hide an unexpected error behind a refusal.
    return read();
  } catch (const CommandError& error) {
    return "refused: "s + error.what();
  }
}

// A key in another case, null arguments and a bare list all count as missing. A key that is
// present with the wrong type gets a different sentence, and here null is a wrong type. Empty text
// is accepted.
TEST(ArgumentTest, TextIsTakenByItsExactKeyAndNothingElse) {
  // In these braces a list of pairs that each start with a string becomes a JSON object, so the
  // `href` row passes an object. A list has to be spelled out with Json::array.
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"url", "https://kettlequarry.example/"}, {"source", "release notice"}}, "https://kettlequarry.example/"},
      {{{"url", ""}}, ""},
      {Json::object(), "refused: Command open_kettlequarry_url needs the argument url."},
      {{{"Url", "https://kettlequarry.example/"}}, "refused: Command open_kettlequarry_url needs the argument url."},
      {Json(), "refused: Command open_kettlequarry_url needs the argument url."},
      {Json::array({"https://kettlequarry.example/"}),
       "refused: Command open_kettlequarry_url needs the argument url."},
      {{{"url", 5}}, "refused: The argument url of command open_kettlequarry_url must be text, not a number."},
      {{{"url", 2.5}}, "refused: The argument url of command open_kettlequarry_url must be text, not a number."},
      {{{"url", nullptr}}, "refused: The argument url of command open_kettlequarry_url must be text, not null."},
      {{{"url", true}}, "refused: The argument url of command open_kettlequarry_url must be text, not a boolean."},
      {{{"url", Json::array({"https://kettlequarry.example/"})}},
       "refused: The argument url of command open_kettlequarry_url must be text, not a list."},
      {{{"url", {{"href", "https://kettlequarry.example/"}}}},
       "refused: The argument url of command open_kettlequarry_url must be text, not an object."},
  };
  for (const auto& [arguments, expected] : cases) {
    // The call gets its own copy of the arguments, so the failure message can still print them.
    const Call call = call_of("open_kettlequarry_url", arguments);
    EXPECT_EQ(outcome_of([&] { return text_argument(call, "url"); }), expected) << arguments.dump();
  }
}

// Unlike the required reader, this one treats null like a missing key. A number is still refused
// and not silently dropped.
TEST(ArgumentTest, OptionalTextMayBeMissingOrNullButNotAnotherType) {
  const std::vector<std::pair<Json, std::string>> cases = {
      {Json::object(), "(none)"},
      {{{"title", nullptr}}, "(none)"},
      {{{"title", "Scores"}}, "Scores"},
      {{{"title", 3}}, "refused: The argument title of command dialog.message must be text, not a number."},
  };
  for (const auto& [arguments, expected] : cases) {
    const Call call = call_of("dialog.message", arguments);
    EXPECT_EQ(outcome_of([&] { return optional_text_argument(call, "title").value_or("(none)"); }), expected)
        << arguments.dump();
  }
}

TEST(ArgumentTest, AFlagFallsBackOnlyWhenMissingOrNull) {
  // Where the page states a flag, the fallback is its opposite: false with fallback true must give
  // "no". A reader that always returned the fallback would therefore fail.
  const std::vector<std::tuple<Json, bool, std::string>> cases = {
      {Json::object(), true, "yes"},
      {Json::object(), false, "no"},
      {{{"recursive", nullptr}}, true, "yes"},
      {{{"recursive", false}}, true, "no"},
      {{{"recursive", true}}, false, "yes"},
      {{{"recursive", "true"}},
       false,
       "refused: The argument recursive of command fs.remove must be a boolean, not text."},
      {{{"recursive", 1}},
       false,
       "refused: The argument recursive of command fs.remove must be a boolean, not a number."},
  };
  for (const auto& [arguments, fallback, expected] : cases) {
    const Call call = call_of("fs.remove", arguments);
    // A plain copy for the lambda to capture, since not every compiler lets it capture a
    // structured binding.
    const bool otherwise = fallback;
    EXPECT_EQ(outcome_of([&] { return std::string(flag_argument(call, "recursive", otherwise) ? "yes" : "no"); }),
              expected)
        << arguments.dump() << " falling back to " << fallback;
  }
}

// The result is compared through std::to_string, which also shows its type: the whole number 1280
// must come back as a double and print as "1280.000000", where an int would print "1280".
TEST(ArgumentTest, NumbersAreRequiredAndNotReadFromText) {
  const auto width_of = [](const Json& arguments) {
    const Call call = call_of("webview.create_webview_window", arguments);
    return outcome_of([&] { return std::to_string(number_argument(call, "width")); });
  };
  EXPECT_EQ(width_of({{"width", 1280}}), std::to_string(1280.0));
  EXPECT_EQ(width_of({{"width", 612.5}}), std::to_string(612.5));
  EXPECT_EQ(width_of({{"width", "1280"}}),
            "refused: The argument width of command webview.create_webview_window must be a number, not text.");
  // Another number in the arguments does not fill in for the missing one.
  EXPECT_EQ(width_of({{"height", 800}}), "refused: Command webview.create_webview_window needs the argument width.");
}

TEST(ArgumentTest, RefusesTextWithANulWhereverItLies) {
  const auto check = [](std::string_view text) {
    return outcome_of([&] {
      // The second argument becomes the subject of the sentence, so each user of the check can
      // name what it was checking.
      require_no_nul(text, "An event's name");
      return "accepted"s;
    });
  };
  EXPECT_EQ(check("file-drop"), "accepted");
  EXPECT_EQ(check(""), "accepted");
  // The NUL lies first, in the middle and last. The `s` suffix is needed: without it the first
  // literal would turn into an empty string, which is accepted.
  for (const std::string& text : {"\0file-drop"s, "file\0-drop"s, "file-drop\0"s})
    EXPECT_EQ(check(text), "refused: An event's name must not hold a NUL.");
}

}  // namespace
}  // namespace shell
