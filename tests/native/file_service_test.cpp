/*
 * Runs file operations against a real data folder and checks their results, the exact failure
 * sentences and what is left on the disk. A path is completed from the chosen base directory, put
 * to the scope, and only then used; a refusal or a system error comes out as a CommandError, which
 * `failure_of` turns into text. The fixture places files just outside the root and a link leading
 * to them, so that a check that was passed by would leave traces. Further tests replay the
 * library's way of replacing files and provoke failing writes.
 */
#include "shell/file_service.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell/command_error.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// With this base a relative path is taken from the data folder; an absolute one is still accepted
// and judged by the scope.
constexpr auto in_data = BaseDirectory::app_local_data;

// Made canonical so that the root handed to the scope contains no links except those a test adds.
fs::path make_temporary_folder() {
  std::string pattern = (fs::temp_directory_path() / "kq-files-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  return fs::canonical(pattern);
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

void put(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  // Binary mode writes the bytes as given, and an existing file is emptied first. The stream
  // closes at the end of the statement, so the file is complete when the service looks at it.
  std::ofstream(path, std::ios::binary) << text;
}

// Reads the raw bytes past the service, so a test does not use the service to confirm its own
// writes. A file that cannot be opened gives an empty string.
std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The sentence an operation fails with, or a note that it did not fail.
std::string failure_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const CommandError& error) {
    // Only a CommandError counts as an expected failure; another exception escapes and fails the
    // test.
    return error.what();
  }
  return "(no failure)";
}

// Directory iteration has no fixed order, so the names are sorted before a test compares them.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The scope's root "data" exists with a library file; beside it lie files the page must never reach.
class FileServiceTest : public ::testing::Test {
 protected:
  // The members are already built at this point: the scope was given its root before the folder
  // existed.
  FileServiceTest() {
    put(root_ / "library.json", "library");
    put(base_ / "outside/secret.json", "secret");
    put(base_ / "data-other/library.json", "other");
    // A link inside the root that leads out of it. It also appears when the root is listed, which
    // is why `escape` is in the expected names.
    fs::create_symlink(base_ / "outside", root_ / "escape");
  }
  ~FileServiceTest() override {
    // An error code keeps a failed clean-up from throwing out of the destructor. Links are removed
    // as links, so `escape` does not lead the removal elsewhere.
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  [[nodiscard]] std::string in_root(const std::string& relative) const { return (root_ / relative).string(); }
  void write(const std::string& path, std::string_view text) const { files_.write_file(path, in_data, bytes_of(text)); }
  [[nodiscard]] std::string read(const std::string& path) const {
    const auto bytes = files_.read_file(path, in_data);
    return {bytes.begin(), bytes.end()};
  }

  // The order matters: base, root, scope and service are each built from the one before, and they
  // are destroyed in reverse, so the scope outlives the service that uses it.
  const fs::path base_ = make_temporary_folder();
  const fs::path root_ = base_ / "data";
  FileScope scope_{root_};
  // Grants given to `scope_` later on take effect in this service, as the export test relies on.
  FileService files_{scope_};
};

// An absolute path works with either base. Without a base a relative or an empty path is an error,
// whereas an empty path with the data folder as base means that folder itself.
TEST_F(FileServiceTest, TakesRelativePathsInTheDataFolderAndAbsoluteOnesAsThey) {
  write("quizzes.json", "[]");
  EXPECT_EQ(contents(root_ / "quizzes.json"), "[]");
  EXPECT_EQ(read(in_root("library.json")), "library") << "an absolute path in the data folder";
  const auto absolute = files_.read_file(in_root("quizzes.json"), BaseDirectory::none);
  EXPECT_EQ(std::string(absolute.begin(), absolute.end()), "[]");
  EXPECT_EQ(failure_of([&] { (void)files_.read_file("library.json", BaseDirectory::none); }),
            "The path library.json is not absolute.");
  EXPECT_EQ(failure_of([&] { (void)files_.exists("", BaseDirectory::none); }), "The path is empty.");
}

TEST_F(FileServiceTest, RefusesEveryOperationOnAPathOutsideTheScope) {
  struct Outside {
    std::string path;  // as the page sends it, relative to the data folder unless absolute
    std::string shown;
  };
  const std::vector<Outside> paths = {
      {"../outside/secret.json", in_root("../outside/secret.json")},
      {"quizzes/../../outside/secret.json", in_root("quizzes/../../outside/secret.json")},
      {"escape/secret.json", in_root("escape/secret.json")},
      {"escape", in_root("escape")},
      {(base_ / "data-other/library.json").string(), (base_ / "data-other/library.json").string()},
      {(base_ / "data-other").string(), (base_ / "data-other").string()},
      {"quizzes/"s + "\0custom-1"s, in_root("quizzes/\\u0000custom-1")},
  };
  // A rename touches two paths, so the bad one is tried once as the source and once as the target.
  // Even `exists` must fail and not answer false.
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> operations = {
      {"exists", [&](const std::string& path) { (void)files_.exists(path, in_data); }},
      {"stat", [&](const std::string& path) { (void)files_.stat(path, in_data); }},
      {"mkdir", [&](const std::string& path) { files_.make_directory(path, in_data); }},
      {"read_dir", [&](const std::string& path) { (void)files_.read_directory(path, in_data); }},
      {"read_file", [&](const std::string& path) { (void)files_.read_file(path, in_data); }},
      {"write_file", [&](const std::string& path) { files_.write_file(path, in_data, bytes_of("overwritten")); }},
      {"rename in", [&](const std::string& path) { files_.rename(path, "library.json", in_data); }},
      {"rename out", [&](const std::string& path) { files_.rename("library.json", path, in_data); }},
      {"remove", [&](const std::string& path) { files_.remove(path, in_data, Recursion::recursive); }},
  };
  // Nine operations with seven paths make 63 refusals.
  for (const auto& operation : operations) {
    for (const auto& outside : paths) {
      EXPECT_EQ(failure_of([&] { operation.second(outside.path); }), "Access to " + outside.shown + " is not allowed.")
          << operation.first << " " << outside.shown;
    }
  }
  // A sentence alone would not show an operation that acted first and failed afterwards. Names and
  // contents are therefore compared on both sides: nothing was made, moved, overwritten or
  // deleted.
  EXPECT_EQ(names_in(base_ / "outside"), std::vector<std::string>{"secret.json"});
  EXPECT_EQ(contents(base_ / "outside/secret.json"), "secret");
  EXPECT_EQ(names_in(base_ / "data-other"), std::vector<std::string>{"library.json"});
  EXPECT_EQ(contents(base_ / "data-other/library.json"), "other");
  EXPECT_EQ(names_in(root_), (std::vector<std::string>{"escape", "library.json"}));
  EXPECT_EQ(contents(root_ / "library.json"), "library");
}

TEST_F(FileServiceTest, ShowsPathsInItsSentencesAsSafeText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"line\nbreak.json", "line\\u000Abreak.json"},
      {"\x1b[31mred.json", "\\u001B[31mred.json"},
      {"delete\x7f.json", "delete\\u007F.json"},
      {"c1\xc2\x85.json", "c1\\u0085.json"},
      {"broken\xff\xc3.json", "broken\uFFFD\uFFFD.json"},
      {"caf\xc3\xa9 \xe2\x9b\xb6.json", "caf\xc3\xa9 \xe2\x9b\xb6.json"},
  };
  for (const auto& [name, shown] : cases) {
    // None of these files exist, so each open fails and puts the name into its sentence. The
    // capture gives the structured binding a name of its own, which compilers accept more widely
    // than capturing it directly.
    EXPECT_EQ(failure_of([&, &missing = name] { (void)read(missing); }),
              "Could not open " + in_root(shown) + ": No such file or directory");
  }
}

// A path below a plain file, such as `library.json/inner`, is answered with false like a missing
// one, although the system reports a different error for it. The empty path is the data folder.
TEST_F(FileServiceTest, ExistsIsFalseOnlyWhereNothingIs) {
  fs::create_directories(root_ / "quizzes");
  const std::vector<std::pair<std::string, bool>> cases = {
      {"library.json", true},  {"quizzes", true},         {"", true},
      {"missing.json", false}, {"missing/deeper", false}, {"library.json/inner", false},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(files_.exists(path, in_data), expected) << path;
}

TEST_F(FileServiceTest, StatTellsSizeAndKind) {
  fs::create_directories(root_ / "quizzes");
  const FileStatus file = files_.stat("library.json", in_data);
  // The fixture wrote "library", which is seven bytes.
  EXPECT_EQ(file.size, 7U);
  EXPECT_TRUE(file.is_file);
  EXPECT_FALSE(file.is_directory);
  const FileStatus folder = files_.stat("quizzes", in_data);
  EXPECT_FALSE(folder.is_file);
  EXPECT_TRUE(folder.is_directory);
  EXPECT_EQ(failure_of([&] { (void)files_.stat("missing.json", in_data); }),
            "Could not look at " + in_root("missing.json") + ": No such file or directory");
}

// The library replaces a file by writing "<name>.tmp", moving the old file to "<name>.bak", moving the new one into
// place and removing the backup; a missing file with a backup beside it is put back from the backup.
void replace_as_the_library_does(const FileService& files, const std::string& path, std::string_view text) {
  // The new text is written in full under another name first, so an interruption here leaves the
  // old file untouched.
  files.write_file(path + ".tmp", in_data, bytes_of(text));
  // Asked once and remembered: after the rename below the path is gone, and asking again would
  // give the wrong answer for the final clean-up.
  const bool replaces = files.exists(path, in_data);
  if (replaces) {
    // A backup left by an earlier interruption is cleared before the current file takes its name.
    if (files.exists(path + ".bak", in_data)) files.remove(path + ".bak", in_data, Recursion::single);
    files.rename(path, path + ".bak", in_data);
  }
  // Until this rename the path itself is missing, and the old text exists only in the backup.
  files.rename(path + ".tmp", path, in_data);
  // Only when a file was replaced: without a backup this remove would fail with "No such file or
  // directory".
  if (replaces) files.remove(path + ".bak", in_data, Recursion::single);
}

TEST_F(FileServiceTest, ReplacesAFileTheWayTheLibraryDoes) {
  // There is no old file yet, so this run skips the backup steps; the second run goes through them
  // and meets a stale backup as well.
  replace_as_the_library_does(files_, "quizzes.json", "first");
  EXPECT_EQ(read("quizzes.json"), "first");
  put(root_ / "quizzes.json.bak", "stale backup");
  replace_as_the_library_does(files_, "quizzes.json", "second");
  EXPECT_EQ(read("quizzes.json"), "second");
  // Neither a `.tmp` nor a `.bak` is left behind by the two runs.
  EXPECT_EQ(names_in(root_), (std::vector<std::string>{"escape", "library.json", "quizzes.json"}));

  // Interrupted after the old file was moved aside: the backup is all that is left, and it goes back.
  files_.write_file("library.json.tmp", in_data, bytes_of("half"));
  files_.rename("library.json", "library.json.bak", in_data);
  // This is the state found after such an interruption: no file under the real name, and a backup
  // beside it.
  ASSERT_FALSE(files_.exists("library.json", in_data));
  ASSERT_TRUE(files_.exists("library.json.bak", in_data));
  files_.rename("library.json.bak", "library.json", in_data);
  EXPECT_EQ(read("library.json"), "library");
}

TEST_F(FileServiceTest, RenameReplacesTheTargetInOneStep) {
  put(root_ / "library.json.tmp", "new");
  std::ifstream reader(root_ / "library.json", std::ios::binary);  // opened before the rename
  // Nothing has been read from `reader` yet, so the old text it gives below comes from the still
  // open old file.
  files_.rename("library.json.tmp", "library.json", in_data);
  EXPECT_EQ(read("library.json"), "new");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "library")
      << "a reader holding the old file still sees it whole: the target was swapped, not rewritten";
  EXPECT_FALSE(fs::exists(root_ / "library.json.tmp"));
}

TEST_F(FileServiceTest, RenamesAcrossFolders) {
  fs::create_directories(root_ / "packs/custom-1/media");
  files_.write_file("packs/custom-1.tmp", in_data, bytes_of("picture"));
  files_.rename("packs/custom-1.tmp", "packs/custom-1/media/cover.png", in_data);
  EXPECT_EQ(read("packs/custom-1/media/cover.png"), "picture");
  EXPECT_FALSE(fs::exists(root_ / "packs/custom-1.tmp"));
  // The sentence names both ends, since either of them may be the cause.
  EXPECT_EQ(failure_of([&] { files_.rename("missing.json", "packs/missing.json", in_data); }),
            "Could not rename " + in_root("missing.json") + " to " + in_root("packs/missing.json") +
                ": No such file or directory");
}

// A single removal takes a file or an empty folder. A missing path is an error here, while
// `exists` simply answers false for it.
TEST_F(FileServiceTest, RemovesFilesAndFoldersAndNeedsRecursionForAFullOne) {
  put(root_ / "pack-downloads/custom-1.kqquiz", "package");
  fs::create_directories(root_ / "empty");
  put(root_ / "packs/custom-1/quiz.json", "quiz");

  files_.remove("pack-downloads/custom-1.kqquiz", in_data, Recursion::single);
  EXPECT_FALSE(fs::exists(root_ / "pack-downloads/custom-1.kqquiz"));
  files_.remove("empty", in_data, Recursion::single);
  EXPECT_FALSE(fs::exists(root_ / "empty"));
  EXPECT_EQ(failure_of([&] { files_.remove("packs", in_data, Recursion::single); }),
            "Could not remove " + in_root("packs") + ": Directory not empty");
  // The refused removal must not have started on the contents.
  EXPECT_EQ(contents(root_ / "packs/custom-1/quiz.json"), "quiz");
  EXPECT_EQ(failure_of([&] { files_.remove("missing.json", in_data, Recursion::single); }),
            "Could not remove " + in_root("missing.json") + ": No such file or directory");
  files_.remove("packs", in_data, Recursion::recursive);
  EXPECT_FALSE(fs::exists(root_ / "packs"));
}

// The tree holds links to a folder, to a file and to nothing, and one link sits a level deeper.
// Following any of them while deleting would destroy files outside the root.
TEST_F(FileServiceTest, RemovingATreeRemovesItsLinksAndNotWhatTheyLeadTo) {
  put(base_ / "outside/media/keep.png", "keep");
  put(root_ / "packs/custom-1/quiz.json", "quiz");
  put(root_ / "packs/custom-1/media/a.png", "a");
  fs::create_symlink(base_ / "outside", root_ / "packs/custom-1/to-folder");
  fs::create_symlink(base_ / "outside/media", root_ / "packs/custom-1/media/to-media");
  fs::create_symlink(base_ / "outside/secret.json", root_ / "packs/custom-1/to-file.json");
  fs::create_symlink(base_ / "outside/missing", root_ / "packs/custom-1/dangling");

  files_.remove("packs/custom-1", in_data, Recursion::recursive);
  // symlink_status looks at the entry itself; plain exists() would follow a link and call a
  // dangling one absent.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "packs/custom-1")));
  // The parent folder stays, now empty: the removal stops at the path it was given.
  EXPECT_EQ(names_in(root_ / "packs"), std::vector<std::string>{});
  EXPECT_EQ(names_in(base_ / "outside"), (std::vector<std::string>{"media", "secret.json"}));
  EXPECT_EQ(contents(base_ / "outside/secret.json"), "secret");
  EXPECT_EQ(contents(base_ / "outside/media/keep.png"), "keep");
}

TEST_F(FileServiceTest, MakesAFolderWithItsParents) {
  files_.make_directory("packs/custom-1/media", in_data);
  EXPECT_TRUE(fs::is_directory(root_ / "packs/custom-1/media"));
  files_.make_directory("packs/custom-1/media", in_data);  // already there: nothing to do
  // An existing folder is fine, but a file of that name is not. With a file in the parent's place
  // the system gives another reason, "Not a directory".
  EXPECT_EQ(failure_of([&] { files_.make_directory("library.json", in_data); }),
            "Could not create the folder " + in_root("library.json") + ": File exists");
  EXPECT_EQ(failure_of([&] { files_.make_directory("library.json/media", in_data); }),
            "Could not create the folder " + in_root("library.json/media") + ": Not a directory");
}

TEST_F(FileServiceTest, MakesTheDataFolderItselfWhenItIsMissing) {
  // Neither `fresh` nor `data` in it exists, so making `packs` has to create three levels.
  const fs::path fresh = base_ / "fresh/data";
  const FileScope scope(fresh);
  const FileService files(scope);
  files.make_directory("packs", in_data);
  // Written only after the folder has been made, because a write does not create missing parents.
  files.write_file("library.json", in_data, bytes_of("{}"));
  EXPECT_TRUE(fs::is_directory(fresh / "packs"));
  EXPECT_EQ(contents(fresh / "library.json"), "{}");
}

// The root is a link, so admitted paths point into the other folder and the service works there.
// All the steps of a replacement must still agree on where the files lie.
TEST_F(FileServiceTest, WorksInADataFolderThatIsALinkToAnotherDisk) {
  fs::create_directories(base_ / "other-disk/data");
  fs::create_symlink(base_ / "other-disk/data", base_ / "linked");
  const FileScope scope(base_ / "linked");
  const FileService files(scope);
  files.make_directory("packs/custom-1", in_data);
  // The first call creates the file and the second replaces it, so the path with the backup runs
  // through the link too.
  replace_as_the_library_does(files, "library.json", "first");
  replace_as_the_library_does(files, "library.json", "second");
  files.write_file("packs/custom-1/quiz.json", in_data, bytes_of("quiz"));
  EXPECT_EQ(contents(base_ / "other-disk/data/library.json"), "second");
  // The two entries are `library.json` and `packs`.
  EXPECT_EQ(files.read_directory("", in_data).size(), 2U);
  files.remove("packs", in_data, Recursion::recursive);
  EXPECT_EQ(names_in(base_ / "other-disk/data"), std::vector<std::string>{"library.json"});
  // The link must still be a link and not have been replaced by a folder.
  EXPECT_TRUE(fs::is_symlink(base_ / "linked"));
}

// Names are sorted by their bytes, so `A.txt` comes before `a`. A link is listed under its own
// name but with the kind of its target, hence `link-to-a` counts as a folder.
TEST_F(FileServiceTest, ListsAFolderByNameWithItsKinds) {
  fs::create_directories(root_ / "packs/c");
  fs::create_directories(root_ / "packs/a");
  put(root_ / "packs/b.json", "");
  put(root_ / "packs/A.txt", "");
  fs::create_symlink("a", root_ / "packs/link-to-a");
  const auto entries = files_.read_directory("packs", in_data);
  std::vector<std::pair<std::string, bool>> seen;
  for (const auto& entry : entries) seen.emplace_back(entry.name, entry.is_directory);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                      {"A.txt", false}, {"a", true}, {"b.json", false}, {"c", true}, {"link-to-a", true}}));
}

TEST_F(FileServiceTest, ReadingTheWrongKindFailsCleanly) {
  fs::create_directories(root_ / "packs");
  // A folder can be opened for reading and fails only at the read, but opening it for writing
  // fails at once; hence "Could not read" in one sentence and "Could not open" in the other. The
  // last row shows that a write does not make the missing folder.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { (void)read("packs"); }, "Could not read " + in_root("packs") + ": Is a directory"},
      {[&] { (void)read("missing.json"); },
       "Could not open " + in_root("missing.json") + ": No such file or directory"},
      {[&] { (void)files_.read_directory("library.json", in_data); },
       "Could not list the folder " + in_root("library.json") + ": Not a directory"},
      {[&] { (void)files_.read_directory("missing", in_data); },
       "Could not list the folder " + in_root("missing") + ": No such file or directory"},
      {[&] { write("packs", "x"); }, "Could not open " + in_root("packs") + " for writing: Is a directory"},
      {[&] { write("missing/quiz.json", "x"); },
       "Could not open " + in_root("missing/quiz.json") + " for writing: No such file or directory"},
  };
  for (const auto& [operation, sentence] : cases) EXPECT_EQ(failure_of(operation), sentence);
}

// Before the grant the write is refused and leaves no file. The grant can be given while the file
// does not exist yet, as when a new export is to be saved.
TEST_F(FileServiceTest, WritesAndReadsAGrantedFileOutsideTheDataFolder) {
  const std::string exported = (base_ / "outside/export.kqquiz").string();
  EXPECT_EQ(failure_of([&] { files_.write_file(exported, BaseDirectory::none, bytes_of("zip")); }),
            "Access to " + exported + " is not allowed.");
  EXPECT_FALSE(fs::exists(exported));
  scope_.grant(exported, Reach::file);
  files_.write_file(exported, BaseDirectory::none, bytes_of("zip"));
  const auto back = files_.read_file(exported, BaseDirectory::none);
  EXPECT_EQ(std::string(back.begin(), back.end()), "zip");
}

// /dev/full is a Linux device that fails each write with "No space left on device".
TEST_F(FileServiceTest, AFullDiskFailsTheWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  scope_.grant("/dev/full", Reach::file);
  // One byte may sit in a buffer until the file is flushed or closed, while a mebibyte is too much
  // for that. The error must be reported in both cases.
  for (const std::size_t size : {std::size_t{1}, std::size_t{1} << 20}) {
    // Round brackets ask for `size` copies of 'x'; braces would make a list of two values.
    const std::vector<std::uint8_t> bytes(size, 'x');
    EXPECT_EQ(failure_of([&] { files_.write_file("/dev/full", BaseDirectory::none, bytes); }),
              "Could not write /dev/full: No space left on device")
        << size << " bytes";
  }
}

TEST_F(FileServiceTest, CarriesFiftyMebibytesBothWays) {
  std::vector<std::uint8_t> bytes(50U << 20U);
  // Fills the buffer with changing bytes, starting 0, 187, 119, so that a lost, repeated or
  // shifted block would alter the content. A constant fill would hide that.
  for (std::size_t index = 0; index < bytes.size(); ++index)
    bytes[index] = static_cast<std::uint8_t>((index * 2654435761U) >> 13U);
  files_.write_file("packs-media.bin", in_data, bytes);
  const auto back = files_.read_file("packs-media.bin", in_data);
  // Compared on its own first, because the comparison below says only that the bytes differ and
  // not by how much the length is off.
  EXPECT_EQ(back.size(), bytes.size());
  EXPECT_TRUE(back == bytes);
}

// An export over last month's backup that runs out of room must leave the backup as it was.
TEST_F(FileServiceTest, AWriteThatFailsLeavesTheOldFileWholeAndNothingBeside) {
  const std::string backup = (base_ / "outside/backup.kqquiz").string();
  put(backup, "last month's packs");
  scope_.grant(backup, Reach::file);
  // By default this signal ends the process when a file grows past the limit. Ignored, it lets the
  // write fail with "File too large", which the service can report.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  // Only the soft limit is lowered. The hard limit stays, so the old value can be put back without
  // special rights.
  rlimit tight = before;
  tight.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &tight);
  // 64 KiB is sixteen times the limit of 4096 bytes. The limit holds for the whole process, so
  // just this one write runs under it, and it is lifted before the checks that may print or log.
  const std::string failure =
      failure_of([&] { files_.write_file(backup, BaseDirectory::none, std::vector<std::uint8_t>(64 * 1024, 'x')); });
  ::setrlimit(RLIMIT_FSIZE, &before);
  // The sentence names the file the page asked for, whatever name the bytes were being written
  // under.
  EXPECT_EQ(failure, "Could not write " + backup + ": File too large");
  // The old text survives, so the target cannot have been emptied before the new bytes were
  // complete.
  EXPECT_EQ(contents(backup), "last month's packs");
  // The folder is listed to show that no half-written file remains; `secret.json` comes from the
  // fixture.
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(base_ / "outside")) beside.push_back(entry.path().filename());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"backup.kqquiz", "secret.json"}));
}

}  // namespace
}  // namespace shell
