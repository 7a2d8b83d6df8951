#pragma once
// The verified download of a published pack: streamed into a staging file in pack-downloads while its SHA-256 is
// computed, checked against the server's header, then moved to its final name.

#include <gio/gio.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/application.hpp"

namespace app_lib {

// The pack server's base address for downloads: KQ_SERVER_URL as it stands when valid UTF-8 (even empty), else the
// build's default; every trailing "/" removed.
[[nodiscard]] std::string server_url();

// One or more groups of lower-case letters and digits joined by single hyphens, at most 64 bytes.
[[nodiscard]] bool is_safe_pack_id(std::string_view pack_id);

struct DownloadPlace {
  std::optional<std::filesystem::path> data_directory;
  std::string server_url;
  std::string certificate_authorities;  // a PEM file trusted in place of the system's, or empty
};

// Answers the final file's path; throws CommandError with the sentence the page shows. Blocks until done or
// cancelled.
[[nodiscard]] std::string download_pack(const DownloadPlace& place, const std::string& pack_id,
                                        GCancellable* cancellable);

// Each download runs on a thread of its own, so that one that stalls holds up nothing else; all are cancelled and
// waited for when the application ends.
class Downloads {
 public:
  Downloads();
  ~Downloads();
  Downloads(const Downloads&) = delete;
  Downloads& operator=(const Downloads&) = delete;

  void start(shell::Application& app, std::shared_ptr<shell::Call> call);
  void stop();

 private:
  struct Running {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mutex_;
  GCancellable* cancellable_;
  std::vector<Running> running_;
};

}  // namespace app_lib
