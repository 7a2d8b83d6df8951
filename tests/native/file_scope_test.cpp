/*
 * Asks a file scope whether paths may be used, on real folders and symbolic links under a
 * temporary base. `admit` answers with the resolved path, or with nothing when the path lies
 * outside; `grant` widens the scope by a file, a folder's direct contents or a whole tree. Links
 * are followed before a path is judged, so what counts is where it leads and not how it is
 * spelled. The last test grants on one thread while others check.
 */
#include "shell/file_scope.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace shell {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// mkdtemp replaces the X's inside the buffer, so the pattern must be a writable string. The result
// is made canonical because `admit` returns resolved paths: if the temporary folder were itself
// reached through a link, the expected paths would not match.
fs::path make_temporary_folder() {
  std::string pattern = (fs::temp_directory_path() / "kq-scope-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  return fs::canonical(pattern);
}

void touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so the file is written and closed by the end of the statement.
  std::ofstream(path) << "x";
}

// A fresh folder for each test; the scope's root "data" inside it does not exist until a test makes it.
class FileScopeTest : public ::testing::Test {
 protected:
  ~FileScopeTest() override {
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  // Joining does not normalise, so `..`, doubled slashes and a NUL in the relative part reach the
  // scope unchanged.
  [[nodiscard]] std::string in_base(const std::string& relative) const { return (base_ / relative).string(); }
  [[nodiscard]] std::string in_root(const std::string& relative) const { return (root_ / relative).string(); }

  // Members are initialised in the order they are declared: the root is built from the base and
  // the scope from the root, so these three must keep their order.
  const fs::path base_ = make_temporary_folder();
  const fs::path root_ = base_ / "data";
  FileScope scope_{root_};
};

struct Refused {
  const char* label;
  std::string path;
};

// The neighbours are created first, so that they are refused for where they lie and not because
// they are missing.
TEST_F(FileScopeTest, RefusesWhatDoesNotPlainlyLieInTheRoot) {
  fs::create_directories(root_ / "quizzes");
  fs::create_directories(base_ / "data-other");
  fs::create_directories(base_ / "datax");
  touch(base_ / "secret.json");
  // A `..` part is refused even when the path would end inside, as in `quizzes/../library.json`. A
  // NUL is refused because system calls stop reading there and would act on `quizzes/` instead of
  // the pack. `data-other` begins with the same letters as `data` but is another folder, so
  // comparing text prefixes would be wrong.
  const std::vector<Refused> cases = {
      {"empty", ""},
      {"relative", "data/library.json"},
      {"relative from here", "./data/library.json"},
      {"parent of the root", in_root("..")},
      {"out through ..", in_root("../secret.json")},
      {"out and back in", in_root("../data/library.json")},
      {".. that stays inside", in_root("quizzes/../library.json")},
      {"trailing ..", in_root("quizzes/..")},
      {"NUL cutting a pack id", in_root("quizzes/"s + "\0custom-1"s)},
      {"NUL at the end", in_root("library.json"s + "\0"s)},
      {"sibling with a suffix", in_base("data-other/library.json")},
      {"sibling folder itself", in_base("data-other")},
      {"sibling with one more letter", in_base("datax/library.json")},
      {"sibling not yet made", in_base("data.bak/library.json")},
      {"folder above", base_.string()},
      {"file beside", in_base("secret.json")},
      {"file system root", "/"},
      {"elsewhere", "/etc/passwd"},
  };
  for (const auto& [label, path] : cases) EXPECT_EQ(scope_.admit(path), std::nullopt) << label;
}

TEST_F(FileScopeTest, AdmitsTheRootAndBelowItNormalisedWhetherOrNotItExists) {
  // `//quizzes/./custom-1/` comes back as `quizzes/custom-1` under the root. Names such as
  // `..hidden` and `...` merely begin with dots and are ordinary files.
  const std::vector<std::pair<std::string, fs::path>> cases = {
      {root_.string(), root_},
      {root_.string() + "/", root_},
      {in_root("library.json"), root_ / "library.json"},
      {in_root("quizzes/custom-1/media/cover.png"), root_ / "quizzes/custom-1/media/cover.png"},
      {root_.string() + "//quizzes/./custom-1/", root_ / "quizzes/custom-1"},
      {in_root("..hidden"), root_ / "..hidden"},
      {in_root("..."), root_ / "..."},
  };
  // The same table runs twice, since the answers must not depend on whether the folders have been
  // made yet.
  const auto check = [&](const char* when) {
    for (const auto& [path, expected] : cases) EXPECT_EQ(scope_.admit(path), expected) << path << " " << when;
  };
  check("before the root exists");
  fs::create_directories(root_ / "quizzes/custom-1");
  check("once part of it exists");
}

TEST_F(FileScopeTest, JudgesAPathWhereItsLinksLead) {
  fs::create_directories(root_ / "packs");
  fs::create_directories(base_ / "data-other");
  touch(base_ / "outside/secret.json");
  // The target is stored as written, and a relative one is read from the folder that holds the
  // link: `../outside` in the root leads to `outside` in the base.
  const auto link = [&](const std::string& target, const fs::path& at) { fs::create_symlink(target, at); };
  link(in_base("outside"), root_ / "escape");
  link("../outside", root_ / "up");
  link(in_base("outside/secret.json"), root_ / "secret.json");
  link(in_base("outside/new.json"), root_ / "dangling");
  link(in_base("data-other"), root_ / "sibling");
  // A link to itself can never be resolved, so neither it nor a path below it is admitted.
  link("loop", root_ / "loop");
  link("packs", root_ / "alias");
  // Its target does not exist yet but would lie inside, so it is admitted under the target's path.
  link("packs/new.json", root_ / "dangling-inside");
  // Lies outside the root but leads into it, and is admitted for that reason.
  link(in_root("packs"), base_ / "door");

  const std::vector<std::pair<std::string, std::optional<fs::path>>> cases = {
      {in_root("escape"), std::nullopt},
      {in_root("escape/secret.json"), std::nullopt},
      {in_root("escape/new.json"), std::nullopt},
      {in_root("up/secret.json"), std::nullopt},
      {in_root("secret.json"), std::nullopt},
      {in_root("dangling"), std::nullopt},  // writing through it would create the file outside
      {in_root("sibling/library.json"), std::nullopt},
      {in_root("loop"), std::nullopt},
      {in_root("loop/library.json"), std::nullopt},
      {in_root("alias/custom-1"), root_ / "packs/custom-1"},
      {in_root("dangling-inside"), root_ / "packs/new.json"},
      {in_base("door"), root_ / "packs"},
      {in_base("door/custom-1/media/a.png"), root_ / "packs/custom-1/media/a.png"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(scope_.admit(path), expected) << path;
}

// The root may be a link, and it is resolved again at each check. Admitted paths then carry the
// link's target, and the target's own path is accepted too.
TEST_F(FileScopeTest, ReachesTheRootThroughALinkResolvedAtEachCheck) {
  EXPECT_EQ(scope_.admit(in_root("library.json")), root_ / "library.json") << "no root yet";

  fs::create_directories(base_ / "real");
  fs::create_directories(base_ / "real-other");
  fs::create_symlink(base_ / "real", root_);
  EXPECT_EQ(scope_.admit(in_root("library.json")), base_ / "real/library.json");
  EXPECT_EQ(scope_.admit(in_base("real/library.json")), base_ / "real/library.json");
  EXPECT_EQ(scope_.admit(in_base("real-other/library.json")), std::nullopt);
  EXPECT_EQ(scope_.admit(in_root("../real-other/library.json")), std::nullopt);

  // This removes the link and not the folder it leads to, so `real` still exists when it is
  // refused below.
  fs::remove(root_);
  fs::create_directories(base_ / "moved");
  fs::create_symlink(base_ / "moved", root_);
  EXPECT_EQ(scope_.admit(in_root("library.json")), base_ / "moved/library.json");
  EXPECT_EQ(scope_.admit(in_base("real/library.json")), std::nullopt) << "the old target is no longer the root";
}

// A file grant covers just that file, direct_contents covers a folder and what lies immediately in
// it, and tree covers any depth.
TEST_F(FileScopeTest, GrantsReachAsFarAsTheirKindSays) {
  touch(base_ / "picked/pack.csv");
  touch(base_ / "picked/other.csv");
  touch(base_ / "dropped/a/b.png");
  touch(base_ / "dropped-other/c.png");
  touch(base_ / "tree/a/b/c.png");
  touch(base_ / "treehouse/d.png");
  touch(base_ / "secret.json");
  fs::create_symlink(base_ / "secret.json", base_ / "tree/a/out.json");
  fs::create_symlink(base_ / "picked/pack.csv", base_ / "shortcut.csv");
  ASSERT_TRUE(scope_.grant(base_ / "picked/pack.csv", Reach::file));
  ASSERT_TRUE(scope_.grant(base_ / "dropped", Reach::direct_contents));
  ASSERT_TRUE(scope_.grant(base_ / "tree", Reach::tree));

  // With `dropped` granted for its direct contents, `dropped/a` is one level down and admitted,
  // while `dropped/a/b.png` is two levels down and refused. Files that do not exist yet are judged
  // by the same distance. `dropped-other` and `treehouse` only share the first letters of a
  // granted name.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"picked/pack.csv", true},
      {"picked/other.csv", false},
      {"picked", false},
      {"shortcut.csv", true},  // leads to the picked file
      {"dropped", true},
      {"dropped/a", true},
      {"dropped/new.png", true},
      {"dropped/a/b.png", false},
      {"dropped-other/c.png", false},
      {"tree", true},
      {"tree/a/b/c.png", true},
      {"tree/new/deeper/e.png", true},
      {"tree/a/out.json", false},  // a link in the tree that leads out
      {"treehouse/d.png", false},
      {"secret.json", false},
  };
  for (const auto& [relative, admitted] : cases)
    EXPECT_EQ(scope_.admit(in_base(relative)).has_value(), admitted) << relative;
}

// The grant is given through the link, yet the file can then be reached by either path, and both
// come back as the real one.
TEST_F(FileScopeTest, AGrantThroughALinkCoversItsTarget) {
  touch(base_ / "downloads/pack.kqquiz");
  fs::create_symlink(base_ / "downloads", base_ / "shortcut");
  ASSERT_TRUE(scope_.grant(base_ / "shortcut/pack.kqquiz", Reach::file));
  EXPECT_EQ(scope_.admit(in_base("downloads/pack.kqquiz")), base_ / "downloads/pack.kqquiz");
  EXPECT_EQ(scope_.admit(in_base("shortcut/pack.kqquiz")), base_ / "downloads/pack.kqquiz");
}

// A grant is turned down, with false, when its path is relative, holds a NUL or cannot be
// resolved.
TEST_F(FileScopeTest, IgnoresGrantsItCannotJudge) {
  fs::create_symlink("loop", base_ / "loop");
  EXPECT_FALSE(scope_.grant("relative/pack.csv", Reach::tree));
  EXPECT_FALSE(scope_.grant(in_base("pack.csv"s + "\0"s + "more"s), Reach::file));
  EXPECT_FALSE(scope_.grant(base_ / "loop", Reach::tree));
  EXPECT_EQ(scope_.admit(in_base("loop")), std::nullopt);
  // Had the path with the NUL been cut short at that point, this file would have been granted.
  EXPECT_EQ(scope_.admit(in_base("pack.csv")), std::nullopt);
}

// Four threads check while the main thread grants. Each grant must become visible to each of them,
// and no check may admit a file that was never granted.
TEST_F(FileScopeTest, GrantsFromOneThreadReachCheckersOnOthers) {
  constexpr int grant_count = 200;
  const auto granted = [&](int index) { return base_ / ("picked-" + std::to_string(index) + ".csv"); };
  std::atomic<bool> admitted_stranger = false;
  std::vector<std::thread> checkers;
  for (int checker = 0; checker < 4; ++checker) {
    checkers.emplace_back([&] {
      // A time limit, so that a grant that never became visible could not keep the loop spinning
      // for ever.
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      for (int index = 0; index < grant_count && std::chrono::steady_clock::now() < give_up;) {
        // Moves on only once this file is admitted; until then the same file is asked about again.
        if (scope_.admit(granted(index).string())) ++index;
        if (scope_.admit(in_base("stranger.csv"))) admitted_stranger = true;
      }
    });
  }
  for (int index = 0; index < grant_count; ++index) scope_.grant(granted(index), Reach::file);
  // The checkers use this function's locals by reference, so they must have ended before the flag
  // is read and the locals go away.
  for (auto& checker : checkers) checker.join();
  EXPECT_FALSE(admitted_stranger.load());
  for (int index = 0; index < grant_count; ++index) EXPECT_TRUE(scope_.admit(granted(index).string())) << index;
}

}  // namespace
}  // namespace shell
