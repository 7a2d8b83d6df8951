/*
 * Fetches a quiz pack over HTTP into a staging file, hashing it on the way, and gives it its final
 * name only once length and SHA-256 agree with the response headers. Downloads runs each fetch on
 * its own thread; all of them share one cancellable, and a mutex guards the list of threads.
 * Failures are thrown as shell::CommandError, and destructors then remove the staging file and
 * pass on the turn.
 */
#include "lib/pack_download.hpp"

#include <fcntl.h>
#include <libsoup/soup.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <set>

#include "build_settings.hpp"
#include "shell/command_error.hpp"
#include "shell/text.hpp"

namespace app_lib {
namespace {

[[noreturn]] void fail(const char* sentence) { throw shell::CommandError(sentence); }

template <typename Type>
struct Unref {
  void operator()(Type* object) const { g_object_unref(object); }
};
template <typename Type>
using Owned = std::unique_ptr<Type, Unref<Type>>;

// Bytes from 0x80 up fail whether char is signed or not: they are either negative or above 0x7e.
bool is_visible_ascii(std::string_view value) {
  return std::all_of(value.begin(), value.end(),
                     [](char byte) { return (byte >= 0x20 && byte <= 0x7e) || byte == '\t'; });
}

// The first value of a header, as the server sent it.
std::optional<std::string> first_header(SoupMessageHeaders* headers, const char* wanted) {
  struct Search {
    const char* name;
    std::optional<std::string> value;
  } search{wanted, std::nullopt};
  // The callback is a plain C function pointer, so the lambda cannot capture and gets its state
  // through the data pointer.
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer data) {
        auto& found = *static_cast<Search*>(data);
        if (!found.value && g_ascii_strcasecmp(name, found.name) == 0) found.value = value;
      },
      &search);
  // An unreadable first value counts as a missing header; a later one of the same name is not
  // tried.
  if (search.value && !is_visible_ascii(*search.value)) return std::nullopt;
  return search.value;
}

// SHA-256 has 32 bytes, hence 64 hex digits. They are lowered because g_checksum_get_string
// returns lower case and download_pack compares the two as text.
std::optional<std::string> expected_digest(SoupMessageHeaders* headers) {
  auto value = first_header(headers, "x-content-sha256");
  if (!value || value->size() != 64 ||
      !std::all_of(value->begin(), value->end(), [](char byte) { return g_ascii_isxdigit(byte) != 0; }))
    return std::nullopt;
  std::transform(value->begin(), value->end(), value->begin(), [](char byte) { return g_ascii_tolower(byte); });
  return value;
}

// The version becomes part of a file name, so a slash must not pass. Dots alone do no harm there:
// ".." for the pack "demo" gives "demo-...kqquiz".
std::optional<std::string> pack_version(SoupMessageHeaders* headers) {
  auto value = first_header(headers, "x-pack-version");
  const auto allowed = [](char byte) { return g_ascii_isalnum(byte) || byte == '.' || byte == '_' || byte == '-'; };
  if (!value || value->empty() || value->size() > 40 || !std::all_of(value->begin(), value->end(), allowed))
    return std::nullopt;
  return value;
}

// Two downloads that would share a staging file take turns; each still ends with a whole, verified file.
class StagingTurns {
 public:
  void enter(const std::string& name) {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return !busy_.contains(name); });
    busy_.insert(name);
  }
  void leave(const std::string& name) {
    {
      std::lock_guard lock(mutex_);
      busy_.erase(name);
    }
    // Waiters for different names share this condition, so waking just one could wake the wrong
    // one and leave the right one asleep.
    freed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  std::set<std::string> busy_;
};

StagingTurns& staging_turns() {
  static StagingTurns turns;
  return turns;
}

// Owns the staging file from its creation: every way out but a finished rename removes it.
class StagingFile {
 public:
  explicit StagingFile(std::filesystem::path path) : path_(std::move(path)) {
    ::unlink(path_.c_str());
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // When a constructor throws, the destructor does not run; nothing has been opened at this
    // point, so nothing is left behind.
    if (descriptor_ < 0) fail("Failed to create the temporary package file.");
  }
  StagingFile(const StagingFile&) = delete;
  StagingFile& operator=(const StagingFile&) = delete;
  ~StagingFile() {
    close_file();
    if (!kept_) ::unlink(path_.c_str());
  }

  // A write may take only part: if 40000 of 65536 bytes go out, the loop continues with the other
  // 25536. A signal that interrupts it before any byte is written only causes another try.
  void write_all(const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
      const ssize_t written = ::write(descriptor_, bytes, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) fail("The quiz pack could not be saved locally.");
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
  }

  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file. Closing is checked too, since some file systems report write errors only
  // then.
  void finish() {
    if (::fsync(descriptor_) != 0) fail("The quiz pack could not be completed locally.");
    if (!close_file()) fail("The quiz pack could not be completed locally.");
  }

  void move_to(const std::filesystem::path& final_path) {
    ::unlink(final_path.c_str());
    if (::rename(path_.c_str(), final_path.c_str()) != 0)
      fail("The verified quiz pack could not be prepared for installation.");
    // From here the destructor must leave the path alone, as the file has moved.
    kept_ = true;
    // Syncing the folder makes the rename itself last through a crash. A failure is ignored
    // because the file is already in place.
    const int folder = ::open(final_path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }

 private:
  bool close_file() {
    if (descriptor_ < 0) return true;
    // The member is cleared before the result is known, so a failed close is not repeated on a
    // number that may by then belong to another file.
    const bool closed = ::close(std::exchange(descriptor_, -1)) == 0;
    return closed;
  }

  std::filesystem::path path_;
  int descriptor_ = -1;
  bool kept_ = false;
};

// The session's defaults, but for the content decoder: the request then asks for no encoding, so the body arrives as
// the server published it and is hashed, counted and stored byte for byte. Its timeouts stay (a minute without a
// byte), so a server that stops sending cannot hold a download forever.
Owned<SoupSession> new_session(const DownloadPlace& place) {
  Owned<SoupSession> session(soup_session_new());
  soup_session_remove_feature_by_type(session.get(), SOUP_TYPE_CONTENT_DECODER);
  if (!place.certificate_authorities.empty()) {
    GTlsDatabase* trusted = g_tls_file_database_new(place.certificate_authorities.c_str(), nullptr);
    if (trusted) {
      // The session takes its own reference, so the local one is released right after.
      g_object_set(session.get(), "tls-database", trusted, nullptr);
      g_object_unref(trusted);
    }
  }
  return session;
}

}  // namespace

std::string server_url() {
  const char* set = std::getenv("KQ_SERVER_URL");
  // A value that is not valid UTF-8 is ignored in favour of the built-in address. Trailing slashes
  // go because download_pack appends a path that starts with one.
  std::string address =
      set && g_utf8_validate(set, -1, nullptr) ? std::string(set) : std::string(build_settings::default_server_url);
  while (address.ends_with('/')) address.pop_back();
  return address;
}

// The id goes unescaped into the request path and the file names. "a1-b" passes; "-a", "a--b" and
// "A" do not.
bool is_safe_pack_id(std::string_view pack_id) {
  if (pack_id.empty() || pack_id.size() > 64 || pack_id.front() == '-' || pack_id.back() == '-') return false;
  const auto allowed = [](char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-';
  };
  return std::all_of(pack_id.begin(), pack_id.end(), allowed) && pack_id.find("--") == std::string_view::npos;
}

std::string download_pack(const DownloadPlace& place, const std::string& pack_id, GCancellable* cancellable) {
  if (!is_safe_pack_id(pack_id)) fail("The selected quiz pack is invalid.");
  const std::string address = place.server_url + "/api/player/quiz-packs/" + pack_id + "/download";

  Owned<SoupMessage> message(g_uri_is_valid(address.c_str(), G_URI_FLAGS_NONE, nullptr)
                                 ? soup_message_new(SOUP_METHOD_GET, address.c_str())
                                 : nullptr);
  if (!message) fail("Could not connect to KettleQuarry. Check your internet connection and try again.");
  Owned<GInputStream> body;
  {
    const Owned<SoupSession> session = new_session(place);
    // This returns once the response headers are in, with the body still to be read, so a bad
    // status or header is refused before anything is created on disk.
    body.reset(soup_session_send(session.get(), message.get(), cancellable, nullptr));
  }
  if (!body) fail("Could not connect to KettleQuarry. Check your internet connection and try again.");

  const guint status = soup_message_get_status(message.get());
  if (status == 404) fail("The published quiz file is currently unavailable.");
  if (status < 200 || status > 299) fail("The quiz pack could not be downloaded. Please try again.");
  SoupMessageHeaders* headers = soup_message_get_response_headers(message.get());
  const auto digest = expected_digest(headers);
  if (!digest) fail("The server did not provide a valid package checksum.");
  const auto version = pack_version(headers);
  if (!version) fail("The server did not provide a valid package version.");

  if (!place.data_directory) fail("Failed to locate local application storage.");
  const std::filesystem::path folder = *place.data_directory / "pack-downloads";
  std::error_code unmade;
  std::filesystem::create_directories(folder, unmade);
  if (unmade || !std::filesystem::is_directory(folder)) fail("Failed to prepare the package download folder.");

  // The name holds the digest, not the version, so requests for the same pack and content meet
  // here and take turns.
  const std::string staging_name = pack_id + "-" + *digest + ".part";
  staging_turns().enter(staging_name);
  // Declared before the staging file and therefore destroyed after it. The other way round, the
  // next download could create its file under this name and have it removed by this one.
  struct Turn {
    std::string name;
    ~Turn() { staging_turns().leave(name); }
  } turn{staging_name};

  StagingFile staging(folder / staging_name);
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> owned_checksum(checksum, g_checksum_free);
  std::array<std::uint8_t, std::size_t{64} * 1024> chunk{};
  goffset received = 0;
  for (;;) {
    // Cancelling makes the read return a negative count, which is how Downloads::stop ends a
    // transfer under way.
    const gssize read = g_input_stream_read(body.get(), chunk.data(), chunk.size(), cancellable, nullptr);
    if (read < 0) fail("The quiz pack download was interrupted.");
    if (read == 0) break;
    received += read;
    g_checksum_update(checksum, chunk.data(), read);
    staging.write_all(chunk.data(), static_cast<std::size_t>(read));
  }
  // A connection that closes early ends the body stream as if it were whole.
  if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
      received < soup_message_headers_get_content_length(headers))
    fail("The quiz pack download was interrupted.");
  staging.finish();
  // Reading the digest closes the checksum, so no more data may be added afterwards.
  if (g_checksum_get_string(checksum) != *digest) fail("The downloaded quiz pack failed its integrity check.");

  // Pack "demo" in version "1.2" becomes "demo-1.2.kqquiz"; fetching the same version again
  // replaces that file.
  const std::filesystem::path final_path = folder / (pack_id + "-" + *version + ".kqquiz");
  staging.move_to(final_path);
  return shell::valid_utf8(final_path.string());
}

Downloads::Downloads() : cancellable_(g_cancellable_new()) {}

Downloads::~Downloads() {
  // The threads hold the bare cancellable pointer, so they must be joined before it is released.
  stop();
  g_object_unref(cancellable_);
}

void Downloads::start(shell::Application& app, std::shared_ptr<shell::Call> call) {
  // Everything needed from the application is read on the calling thread; the download works on
  // its own copy.
  DownloadPlace place{app.app_local_data_dir(), server_url(), app.certificate_authorities()};
  std::lock_guard lock(mutex_);
  // Tested under the lock that stop holds while cancelling, so no thread can join the list after
  // stop has emptied it. The cancellable is never reset, so a stop is final.
  if (g_cancellable_is_cancelled(cancellable_)) {
    call->reply.fail("The quiz pack download was interrupted.");
    return;
  }
  // Finished threads are joined before their entries go, since destroying a joinable std::thread
  // ends the process. The flag is set as the thread's last step, so this join hardly waits.
  std::erase_if(running_, [](Running& download) {
    if (!*download.done) return false;
    download.thread.join();
    return true;
  });
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([place = std::move(place), call = std::move(call), cancellable = cancellable_, done] {
    shell::answer(*call, [&](shell::Call& current) {
      current.reply.succeed(download_pack(place, shell::text_argument(current, "packId"), cancellable));
    });
    *done = true;
  });
  running_.push_back({std::move(thread), std::move(done)});
}

void Downloads::stop() {
  std::vector<Running> running;
  {
    std::lock_guard lock(mutex_);
    g_cancellable_cancel(cancellable_);
    running.swap(running_);
  }
  // Joined outside the lock, so a start made meanwhile is refused at once instead of waiting for
  // the downloads to end.
  for (auto& download : running) download.thread.join();
}

}  // namespace app_lib
