/*
 * Pins the values of the built configuration (product, version, main window and two access
 * decisions) and the strict form that a version text must have. A change to one of these values
 * has to be made here as well.
 */
#include "lib/configuration.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app_lib {
namespace {

TEST(ConfigurationTest, DeclaresTheMainWindowTheVersionAndTheShippedRules) {
  const shell::Configuration configuration = build_configuration({});
  EXPECT_EQ(configuration.product_name, "KettleQuarry Trivia");
  EXPECT_EQ(configuration.version.text(), "1.0.4");
  // GIO's own rule for application identifiers is applied, so an identifier that GApplication
  // would reject fails here and not at start-up.
  EXPECT_TRUE(g_application_id_is_valid(configuration.identifier.c_str())) << configuration.identifier;

  // An assertion that stops the test, because front() on an empty list is undefined behaviour.
  ASSERT_EQ(configuration.windows.size(), 1U);
  const shell::WindowSpec& main = configuration.windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.page, "kettle-quarry-trivia.html");
  EXPECT_EQ(main.title, "KettleQuarry Trivia Host");
  EXPECT_EQ(main.width, 1280.0);
  EXPECT_EQ(main.height, 800.0);
  EXPECT_TRUE(main.resizable);

  // Both questions pass the same flag, so the different answers come from the rules: one operation
  // is granted, the other is not.
  EXPECT_TRUE(configuration.access.allows("fs", "read_file", true));
  EXPECT_FALSE(configuration.access.allows("dialog", "confirm", true));
}

TEST(ConfigurationTest, AVersionIsExactlyThreeDotSeparatedNumbers) {
  struct Case {
    const char* text;
    // Empty means that parsing must throw.
    std::optional<shell::Version> expected;
  };
  // Parts may have several digits, as in 10.20.300, but signs, blanks, empty parts and suffixes
  // are refused. 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number
  // holds, and must be refused, not wrapped round to 0.
  const std::vector<Case> cases = {
      {"1.0.4", shell::Version{1, 0, 4}},
      {"10.20.300", shell::Version{10, 20, 300}},
      {"0.0.0", shell::Version{0, 0, 0}},
      {"1.0", std::nullopt},
      {"1.0.4.5", std::nullopt},
      {"1.0.4.", std::nullopt},
      {"a.b.c", std::nullopt},
      {"1.0.x", std::nullopt},
      {"1..4", std::nullopt},
      {".1.0", std::nullopt},
      {"", std::nullopt},
      {"1.0.4 ", std::nullopt},
      {" 1.0.4", std::nullopt},
      {"v1.0.4", std::nullopt},
      {"-1.0.4", std::nullopt},
      {"+1.0.4", std::nullopt},
      {"1.0.4-beta", std::nullopt},
      {"4294967296.0.0", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    if (!expected) {
      EXPECT_THROW((void)shell::Version::parse(text), std::invalid_argument) << "'" << text << "'";
      continue;
    }
    const shell::Version version = shell::Version::parse(text);
    EXPECT_EQ(version.major, expected->major) << text;
    EXPECT_EQ(version.minor, expected->minor) << text;
    EXPECT_EQ(version.patch, expected->patch) << text;
    // Writing the version out again gives the very text that was parsed.
    EXPECT_EQ(version.text(), text);
  }
}

}  // namespace
}  // namespace app_lib
