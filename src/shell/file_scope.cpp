#include "shell/file_scope.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

namespace shell {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one lookup before it answers ELOOP.
constexpr int link_limit = 40;

bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::optional<std::string> read_link(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// Pushes the components of `path` so that the first one is taken next.
void push_components(std::vector<std::string>& pending, const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.emplace_back(path, start, end - start);
    start = end + 1;
  }
  pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

// The absolute path with every link resolved, walking it one component at a time the way the kernel does. Where a
// component does not exist (or cannot be looked at, so the kernel could not pass it either), the rest is taken as
// written: a file about to be created is judged by the folder it will be created in. A link whose target is missing
// is followed too, since creating a file through it would create the target. Nothing when links loop.
std::optional<fs::path> resolve(const std::string& absolute) {
  std::vector<std::string> pending;
  push_components(pending, absolute);
  std::string resolved;  // empty for "/"
  bool reached_missing = false;
  int links_followed = 0;
  while (!pending.empty()) {
    std::string part = std::move(pending.back());
    pending.pop_back();
    if (part == ".") continue;
    if (part == "..") {  // only from a link's target: the components before it are resolved already
      resolved.erase(std::min(resolved.rfind('/'), resolved.size()));
      continue;
    }
    std::string candidate = resolved + '/' + part;
    if (!reached_missing) {
      struct stat status {};
      if (::lstat(candidate.c_str(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR && errno != EACCES) return std::nullopt;
        reached_missing = true;
      } else if (S_ISLNK(status.st_mode)) {
        if (++links_followed > link_limit) return std::nullopt;
        const auto target = read_link(candidate);
        if (!target || target->empty()) return std::nullopt;
        if (target->front() == '/') resolved.clear();
        push_components(pending, *target);
        continue;
      }
    }
    resolved = std::move(candidate);
  }
  return fs::path(resolved.empty() ? "/" : resolved);
}

std::optional<fs::path> resolve_absolute(const fs::path& path) {
  if (has_nul(path.native()) || !path.is_absolute()) return std::nullopt;
  return resolve(path.native());
}

// Both paths come from `resolve`: absolute, without ".", ".." or empty components.
bool is_at_or_below(const fs::path& path, const fs::path& folder) {
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

}  // namespace

FileScope::FileScope(std::filesystem::path root) : root_(std::move(root)) {}

bool FileScope::grant(const std::filesystem::path& path, Reach reach) {
  auto resolved = resolve_absolute(path);
  if (!resolved) return false;
  const std::unique_lock lock(mutex_);
  grants_.push_back({std::move(*resolved), reach});
  return true;
}

std::optional<std::filesystem::path> FileScope::admit(std::string_view text) const {
  if (has_nul(text)) return std::nullopt;
  const fs::path path{std::string(text)};
  if (!path.is_absolute()) return std::nullopt;
  if (std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; })) return std::nullopt;
  auto resolved = resolve(path.native());
  if (!resolved) return std::nullopt;

  // The root is resolved on every call: it may be created, or replaced by a link, while the application runs.
  if (const auto root = resolve_absolute(root_); root && is_at_or_below(*resolved, *root)) return resolved;

  const std::shared_lock lock(mutex_);
  for (const auto& [granted, reach] : grants_) {
    const bool reached = reach == Reach::file              ? *resolved == granted
                         : reach == Reach::direct_contents ? *resolved == granted || resolved->parent_path() == granted
                                                           : is_at_or_below(*resolved, granted);
    if (reached) return resolved;
  }
  return std::nullopt;
}

}  // namespace shell
