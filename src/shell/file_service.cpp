#include "shell/file_service.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include "shell/command_error.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Bytes that are valid UTF-8 and no control character pass as they are; a control character is shown as an escape
// and a broken sequence as U+FFFD, so that the sentence is readable and always valid text for the page.
std::string displayed(std::string_view text) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const auto continues = [&](std::size_t at, unsigned char low, unsigned char high) {
    return at < text.size() && byte(at) >= low && byte(at) <= high;
  };
  const auto escape = [](unsigned code) {
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "\\u%04X", code);
    return std::string(buffer.data());
  };
  std::string shown;
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = continues(at + 1, 0x80, 0xBF) ? 2 : 0;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
      const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
      length = continues(at + 1, low, high) && continues(at + 2, 0x80, 0xBF) ? 3 : 0;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
      length = continues(at + 1, low, high) && continues(at + 2, 0x80, 0xBF) && continues(at + 3, 0x80, 0xBF) ? 4 : 0;
    }
    if (length == 0) {
      shown += "\uFFFD";
      at += 1;
    } else if (lead < 0x20 || lead == 0x7F) {
      shown += escape(lead);
      at += 1;
    } else if (lead == 0xC2 && byte(at + 1) < 0xA0) {  // U+0080 to U+009F, the second set of controls
      shown += escape(byte(at + 1));
      at += 2;
    } else {
      shown.append(text.substr(at, length));
      at += length;
    }
  }
  return shown;
}

[[noreturn]] void fail(std::string_view what, std::string_view path, int error) {
  throw CommandError(std::string(what) + " " + displayed(path) + ": " + std::generic_category().message(error));
}

// A path as the page named it, joined to the root where it is relative, and where the scope says it leads.
struct Target {
  std::string text;
  fs::path path;
};

Target admitted(const FileScope& scope, std::string_view path, BaseDirectory base) {
  const bool relative = path.empty() || path.front() != '/';
  if (relative && base == BaseDirectory::none)
    throw CommandError(path.empty() ? "The path is empty." : "The path " + displayed(path) + " is not absolute.");
  std::string text = relative ? scope.root().native() : std::string();
  if (relative && !path.empty()) text += '/';
  text += path;
  auto resolved = scope.admit(text);
  if (!resolved) throw CommandError("Access to " + displayed(text) + " is not allowed.");
  return {std::move(text), std::move(*resolved)};
}

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  [[nodiscard]] int get() const { return descriptor_; }
  [[nodiscard]] bool valid() const { return descriptor_ >= 0; }

  // Some file systems report a failed write only here.
  [[nodiscard]] int close() {
    const int result = ::close(std::exchange(descriptor_, -1));
    return result == 0 ? 0 : errno;
  }

 private:
  int descriptor_;
};

// Every path handed to the system is one the scope resolved, so a link met at its end was put there since: refused.
int open_folder(const fs::path& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A folder's entries reach the disk only when the folder itself is synced: after a create, rename or removal.
// `path` names the entry that changed.
void sync_folder(int folder, const std::string& path) {
  // EINVAL: the file system offers no way to sync a folder, so there is nothing more to do.
  if (::fsync(folder) != 0 && errno != EINVAL) fail("Could not write the folder of", path + " to disk", errno);
}

void sync_folder_of(const fs::path& entry, const std::string& path) {
  Descriptor folder(open_folder(entry.parent_path()));
  if (!folder.valid()) fail("Could not write the folder of", path + " to disk", errno);
  sync_folder(folder.get(), path);
  if (const int error = folder.close()) fail("Could not write the folder of", path + " to disk", error);
}

bool is_directory_entry(int folder, const dirent& entry, int flags) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat status {};
  return ::fstatat(folder, entry.d_name, &status, flags) == 0 && S_ISDIR(status.st_mode);
}

struct FolderCloser {
  void operator()(DIR* folder) const { ::closedir(folder); }
};
using Folder = std::unique_ptr<DIR, FolderCloser>;

// The folder's entries other than "." and "..", each with whether it is a folder (after `flags`).
std::vector<DirectoryEntry> list(int descriptor, std::string_view path, int flags) {
  Folder folder(::fdopendir(descriptor));
  if (!folder) {
    const int error = errno;
    ::close(descriptor);
    fail("Could not list the folder", path, error);
  }
  std::vector<DirectoryEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({std::string(name), is_directory_entry(::dirfd(folder.get()), *entry, flags)});
  }
  if (errno != 0) fail("Could not list the folder", path, errno);
  return entries;
}

// Removes the folder `name` in `parent` with all it holds. A link is removed itself, never what it leads to: every
// folder is opened relative to its parent and without following a link, so nothing outside the tree is reached.
void remove_tree(int parent, const std::string& name, const std::string& path) {
  const int descriptor = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) fail("Could not remove", path, errno);
  const Descriptor folder(::dup(descriptor));
  if (!folder.valid()) {
    const int error = errno;
    ::close(descriptor);
    fail("Could not remove", path, error);
  }
  for (const auto& entry : list(descriptor, path, AT_SYMLINK_NOFOLLOW)) {
    const std::string entry_path = path + "/" + entry.name;
    if (entry.is_directory)
      remove_tree(folder.get(), entry.name, entry_path);
    else if (::unlinkat(folder.get(), entry.name.c_str(), 0) != 0)
      fail("Could not remove", entry_path, errno);
  }
  if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) fail("Could not remove", path, errno);
}

}  // namespace

bool FileService::exists(std::string_view path, BaseDirectory base) const {
  const Target target = admitted(scope_, path, base);
  struct stat status {};
  if (::stat(target.path.c_str(), &status) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  fail("Could not look for", target.text, errno);
}

FileStatus FileService::stat(std::string_view path, BaseDirectory base) const {
  const Target target = admitted(scope_, path, base);
  struct stat status {};
  if (::stat(target.path.c_str(), &status) != 0) fail("Could not look at", target.text, errno);
  return {static_cast<std::uint64_t>(status.st_size), S_ISREG(status.st_mode), S_ISDIR(status.st_mode)};
}

void FileService::make_directory(std::string_view path, BaseDirectory base) const {
  const Target target = admitted(scope_, path, base);
  std::vector<fs::path> missing;  // deepest first
  for (fs::path folder = target.path;; folder = folder.parent_path()) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0) {
      if (!S_ISDIR(status.st_mode))
        fail("Could not create the folder", target.text, missing.empty() ? EEXIST : ENOTDIR);
      break;
    }
    if (errno != ENOENT) fail("Could not create the folder", target.text, errno);
    missing.push_back(folder);
  }
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    if (::mkdir(folder->c_str(), 0777) != 0) {
      const int error = errno;
      struct stat status {};
      // Made meanwhile by another call: as good as made here.
      if (error == EEXIST && ::stat(folder->c_str(), &status) == 0 && S_ISDIR(status.st_mode)) continue;
      fail("Could not create the folder", target.text, error);
    }
    sync_folder_of(*folder, target.text);
  }
}

std::vector<DirectoryEntry> FileService::read_directory(std::string_view path, BaseDirectory base) const {
  const Target target = admitted(scope_, path, base);
  const int descriptor = open_folder(target.path);
  if (descriptor < 0) fail("Could not list the folder", target.text, errno);
  auto entries = list(descriptor, target.text, 0);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

std::vector<std::uint8_t> FileService::read_file(std::string_view path, BaseDirectory base) const {
  const Target target = admitted(scope_, path, base);
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  Descriptor file(::open(target.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!file.valid()) fail("Could not open", target.text, errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) fail("Could not read", target.text, errno);
  if (S_ISDIR(status.st_mode)) fail("Could not read", target.text, EISDIR);
  // A device such as /dev/zero would never end.
  if (!S_ISREG(status.st_mode)) throw CommandError("Could not read " + displayed(target.text) + ": it is not a file.");

  // One allocation for the whole file: one byte more than its size, so that the read that finds its end has room.
  // A file that grows meanwhile, or that tells no size, as some system files do, is read on in doubling steps.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(std::max(bytes.size() * 2, std::size_t{1} << 16));
    const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0) {
      if (errno == EINTR) continue;
      fail("Could not read", target.text, errno);
    }
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  return bytes;
}

namespace {

void write_all(int file, std::span<const std::uint8_t> bytes, const std::string& text) {
  constexpr std::size_t largest_write = std::size_t{1} << 30;
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t count = ::write(file, bytes.data() + written, std::min(bytes.size() - written, largest_write));
    if (count < 0) {
      if (errno == EINTR) continue;
      fail("Could not write", text, errno);
    }
    if (count == 0) fail("Could not write", text, EIO);
    written += static_cast<std::size_t>(count);
  }
}

// A name beside the target that no other write uses.
fs::path partial_name_for(const fs::path& target) {
  static std::atomic<unsigned> next = 0;
  std::string name(".");
  name.append(target.filename().string())
      .append(".")
      .append(std::to_string(::getpid()))
      .append("-")
      .append(std::to_string(++next))
      .append(".partial");
  return target.parent_path() / name;
}

}  // namespace

// A file is written beside its target and then renamed over it, so that a write that fails, on a full disk say,
// leaves the old file whole (a backup the user exported over, for one) and no half-written new one. A device, such
// as one the user picked to write to, is written in place.
void FileService::write_file(std::string_view path, BaseDirectory base, std::span<const std::uint8_t> bytes) const {
  const Target target = admitted(scope_, path, base);
  struct stat existing {};
  const bool exists = ::lstat(target.path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    Descriptor device(::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!device.valid()) fail("Could not open", target.text + " for writing", errno);
    write_all(device.get(), bytes, target.text);
    if (const int error = device.close()) fail("Could not write", target.text, error);
    return;
  }

  const fs::path partial = partial_name_for(target.path);
  Descriptor file(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (!file.valid()) fail("Could not open", target.text + " for writing", errno);
  try {
    if (exists) ::fchmod(file.get(), existing.st_mode & 07777);
    write_all(file.get(), bytes, target.text);
    if (::fsync(file.get()) != 0) fail("Could not write", target.text + " to disk", errno);
    if (const int error = file.close()) fail("Could not write", target.text + " to disk", error);
    if (::rename(partial.c_str(), target.path.c_str()) != 0) fail("Could not write", target.text, errno);
  } catch (...) {
    ::unlink(partial.c_str());
    throw;
  }
  sync_folder_of(target.path, target.text);
}

void FileService::rename(std::string_view from, std::string_view to, BaseDirectory base) const {
  const Target source = admitted(scope_, from, base);
  const Target destination = admitted(scope_, to, base);
  // POSIX rename replaces an existing destination in one step: a reader finds the old file or the new one.
  if (::rename(source.path.c_str(), destination.path.c_str()) != 0)
    throw CommandError("Could not rename " + displayed(source.text) + " to " + displayed(destination.text) + ": " +
                       std::generic_category().message(errno));
  sync_folder_of(destination.path, destination.text);
  if (source.path.parent_path() != destination.path.parent_path()) sync_folder_of(source.path, source.text);
}

void FileService::remove(std::string_view path, BaseDirectory base, Recursion recursion) const {
  const Target target = admitted(scope_, path, base);
  const Descriptor parent(open_folder(target.path.parent_path()));
  if (!parent.valid()) fail("Could not remove", target.text, errno);
  const std::string name = target.path.filename().native();
  struct stat status {};
  if (::fstatat(parent.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    fail("Could not remove", target.text, errno);
  if (!S_ISDIR(status.st_mode)) {
    if (::unlinkat(parent.get(), name.c_str(), 0) != 0) fail("Could not remove", target.text, errno);
  } else if (recursion == Recursion::single) {
    if (::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR) != 0) fail("Could not remove", target.text, errno);
  } else {
    remove_tree(parent.get(), name, target.text);
  }
  sync_folder(parent.get(), target.text);
}

}  // namespace shell
