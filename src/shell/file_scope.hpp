#pragma once
// Which local paths the page may reach: the app-local-data directory and what the user handed over during this run.

#include <filesystem>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <vector>

namespace shell {

enum class Reach {
  file,             // the path itself
  direct_contents,  // a folder and the entries directly in it
  tree,             // a folder and everything below it
};

class FileScope {
 public:
  explicit FileScope(std::filesystem::path root);

  // Safe to call from any thread while others call admit; grants last for the rest of the run. The path is resolved
  // now, as admit resolves. A relative path, or one with a NUL or a link loop, is not added: the answer is false.
  bool grant(const std::filesystem::path& path, Reach reach);

  // The normalised path with every link resolved, if it lies in the scope. Refused: text with a NUL, a relative
  // path, any ".." component, a link that leads out, and a sibling whose name merely begins like the root's. The
  // part of the path that does not exist yet is taken as written, so a new file or folder can be admitted. The root
  // need not exist and may be reached through a link; it is resolved afresh on every call.
  [[nodiscard]] std::optional<std::filesystem::path> admit(std::string_view path) const;

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }

 private:
  struct Grant {
    std::filesystem::path path;
    Reach reach;
  };
  const std::filesystem::path root_;
  mutable std::shared_mutex mutex_;
  std::vector<Grant> grants_;
};

}  // namespace shell
