#pragma once
// The page's file operations. Each runs off the main thread, judges every path by the scope first, and fails by
// throwing a CommandError with a sentence that names the path and the system's reason. The operations keep no state
// of their own: any number of threads may call them at once, while the scope grows on another. The scope must
// outlive the service.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/file_scope.hpp"

namespace shell {

enum class BaseDirectory {
  none,            // the path must be absolute
  app_local_data,  // a relative path is taken against the scope's root
};

enum class Recursion { single, recursive };

struct FileStatus {
  std::uint64_t size = 0;
  bool is_file = false;
  bool is_directory = false;
};

struct DirectoryEntry {
  std::string name;
  bool is_directory = false;
};

class FileService {
 public:
  explicit FileService(const FileScope& scope) : scope_(scope) {}

  // False where nothing is; a path outside the scope fails like any other operation.
  [[nodiscard]] bool exists(std::string_view path, BaseDirectory base) const;
  [[nodiscard]] FileStatus stat(std::string_view path, BaseDirectory base) const;
  // Creates the folder and any missing parents.
  void make_directory(std::string_view path, BaseDirectory base) const;
  // Sorted by name, byte for byte; an entry that is a link to a folder counts as a folder.
  [[nodiscard]] std::vector<DirectoryEntry> read_directory(std::string_view path, BaseDirectory base) const;
  // Only a regular file: a folder, a device or a pipe fails.
  [[nodiscard]] std::vector<std::uint8_t> read_file(std::string_view path, BaseDirectory base) const;
  // Writes, renames and removals are on disk, their folder entries included, before they return.
  void write_file(std::string_view path, BaseDirectory base, std::span<const std::uint8_t> bytes) const;
  // Replaces an existing `to` in one step.
  void rename(std::string_view from, std::string_view to, BaseDirectory base) const;
  // A folder that is not empty needs Recursion::recursive. A link met inside it is removed, never followed.
  void remove(std::string_view path, BaseDirectory base, Recursion recursion) const;

 private:
  const FileScope& scope_;
};

}  // namespace shell
