/*
 * Checks which addresses is_openable_address accepts, first on short texts at the edges of the
 * rule, then on very long ones.
 */
#include "shell/opener.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

using namespace std::string_literals;

TEST(OpenableAddress, TakesTheFourSchemesWithAWordCharacterAndOneMore) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://kettlequarry.example/help", true},
      {"http://a.b", true},
      {"mailto:host@kettlequarry.example", true},
      {"tel:0123", true},
      {"https://_x", true},
      {"https://9/", true},
      {"https://a\nb", false},
      {"https://ab\n", true},
      {"https://a", false},
      {"https://", false},
      {"https:///path", false},
      {"https://-a", false},
      {"https://\xC3\xA9t\xC3\xA9", false},
      {"https://a\n", false},
      {"https://a\r\n", false},
      {"HTTPS://kettlequarry.example", false},
      {"ftp://kettlequarry.example", false},
      {"javascript:alert(1)", false},
      {"mailto:", false},
      {" https://kettlequarry.example", false},
      {"", false},
      {"https://ab\0c"s, false},
  };
  for (const auto& [address, openable] : cases) EXPECT_EQ(is_openable_address(address), openable) << address;
}

TEST(OpenableAddress, AnswersForAddressesOfMillionsOfCharacters) {
  // A matcher that recursed for each character could exhaust the stack at these lengths.
  for (const std::size_t length : {std::size_t{100'000}, std::size_t{5'000'000}}) {
    EXPECT_TRUE(is_openable_address("https://" + std::string(length, 'a'))) << length;
    EXPECT_TRUE(is_openable_address("mailto:x" + std::string(length, '.'))) << length;
    EXPECT_FALSE(is_openable_address("https://" + std::string(length, '/'))) << length;
    EXPECT_FALSE(is_openable_address("https://" + std::string(length, 'a') + '\0')) << length;
  }
}

}  // namespace
}  // namespace shell
