/*
 * Runs download_pack against a small HTTP server inside the test process. A PackDownload test
 * gives a CannedServer the bytes to answer with, calls the fixture's download() and compares the
 * returned sentence, the file at path and the names left in pack-downloads. The server answers on
 * its own thread, so whatever its callback refers to must be declared before it and outlive it.
 * The last two tests need no server: they check the rule for pack ids and how the server address
 * is read from the environment.
 */
#include "lib/pack_download.hpp"

#include <arpa/inet.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/command_error.hpp"

namespace app_lib {
namespace {

namespace fs = std::filesystem;

// A server on loopback that answers each request with bytes written as they are, so that a test can send any status,
// any header and a body cut short: the same bytes every time, or what the test makes of the request.
class CannedServer {
 public:
  // Wraps the fixed bytes in a callback that ignores the request, so both constructors share one
  // path.
  explicit CannedServer(std::string response)
      : CannedServer([response = std::move(response)](const std::string&) { return response; }) {}
  explicit CannedServer(std::function<std::string(const std::string& request)> answer) : answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    // The port was left at 0, so the system picked a free one at bind; getsockname writes it into
    // address for base() to use.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since serve() uses the listener and the callback. A client that connects
    // before the first accept waits in the listen queue.
    thread_ = std::thread([this] { serve(); });
  }
  // The thread holds this, so the object must not be copied to another place.
  CannedServer(const CannedServer&) = delete;
  CannedServer& operator=(const CannedServer&) = delete;
  // The flag is set first, then shutdown wakes a thread blocked in accept, whose failure ends
  // serve(). Without that wake-up the join could wait forever.
  ~CannedServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }

  [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  [[nodiscard]] int requests() const { return requests_; }
  [[nodiscard]] std::string last_request_line() const { return last_line_; }

 private:
  // Handles one connection at a time and closes it after the answer, as the Connection: close
  // header announces.
  void serve() {
    while (!stopping_) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      std::string request;
      char buffer[4096];
      // The request may arrive in pieces, so reading goes on to the blank line that ends the
      // headers. If the client hangs up sooner, what came so far is still counted and answered.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t read = ::read(connection, buffer, sizeof buffer);
        if (read <= 0) break;
        request.append(buffer, static_cast<std::size_t>(read));
      }
      // Line and count are stored before the answer goes out, so they are in place once a client
      // has received it.
      last_line_ = request.substr(0, request.find("\r\n"));
      ++requests_;
      // MSG_NOSIGNAL below keeps a client that has already hung up from ending the test process
      // with SIGPIPE.
      const std::string response = answer_(request);
      ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
      ::close(connection);
    }
  }

  std::function<std::string(const std::string&)> answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::atomic<int> requests_ = 0;
  std::string last_line_;
  std::thread thread_;
};

// Gives 64 lower-case hex digits. The length is passed along, so a NUL in the body would not cut
// the text short, and GLib's buffer is freed once copied.
std::string digest_of(const std::string& body) {
  gchar* text = g_compute_checksum_for_string(G_CHECKSUM_SHA256, body.data(), static_cast<gssize>(body.size()));
  std::string digest = text;
  g_free(text);
  return digest;
}

std::string response(const std::string& status, const std::string& headers, const std::string& body,
                     std::size_t announced_length) {
  // The announced length is separate from the body so that a test can promise more than it sends.
  // Each line in headers must bring its own line end, because the one added after them closes the
  // header block.
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(announced_length) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

std::string verified(const std::string& body, const std::string& digest, const std::string& version = "1.2.0") {
  return response("200 OK", "x-content-sha256: " + digest + "\r\nx-pack-version: " + version + "\r\n", body,
                  body.size());
}

std::string gzipped(const std::string& bytes) {
  GZlibCompressor* compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP, -1);
  GOutputStream* memory = g_memory_output_stream_new_resizable();
  GOutputStream* stream = g_converter_output_stream_new(memory, G_CONVERTER(compressor));
  g_output_stream_write_all(stream, bytes.data(), bytes.size(), nullptr, nullptr, nullptr);
  // Closing writes out the compressor's remaining data and the gzip trailer, so the bytes may be
  // read only after it.
  g_output_stream_close(stream, nullptr, nullptr);
  const auto* data = static_cast<const char*>(g_memory_output_stream_get_data(G_MEMORY_OUTPUT_STREAM(memory)));
  // The buffer belongs to the memory stream, hence the copy before the stream is released.
  std::string packed(data, g_memory_output_stream_get_data_size(G_MEMORY_OUTPUT_STREAM(memory)));
  g_object_unref(stream);
  g_object_unref(memory);
  g_object_unref(compressor);
  return packed;
}

class PackDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/kq-download-XXXXXX";
    folder_ = ::mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // "" and the file's path, or the sentence of the failure.
  std::string download(const std::string& base, const std::string& id = "pub-night") {
    try {
      // When download_pack throws, path keeps its earlier value; read it only after an empty
      // answer.
      path = download_pack({folder_, base, {}}, id, nullptr);
      return "";
    } catch (const shell::CommandError& error) {
      return error.what();
    }
  }
  [[nodiscard]] std::vector<std::string> files() const {
    std::vector<std::string> names;
    // A folder that was never made counts as holding no files, which lets a failure before that
    // step pass the same check.
    if (fs::exists(folder_ / "pack-downloads"))
      for (const auto& entry : fs::directory_iterator(folder_ / "pack-downloads"))
        names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted for comparison.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  std::string path;
};

// 22 bytes, a length the truncated cases below rely on.
const std::string body = "a quiz package's bytes";

TEST_F(PackDownload, AVerifiedPackLandsUnderItsFinalNameAndNothingElseStays) {
  // The digest arrives in capitals, so the comparison has to ignore case. The version carries a
  // dot, a hyphen and an underscore, and all three must reach the file name unchanged.
  std::string upper = digest_of(body);
  for (char& letter : upper) letter = static_cast<char>(g_ascii_toupper(letter));
  CannedServer server(verified(body, upper, "2.0.1-rc_1"));
  EXPECT_EQ(download(server.base() + ""), "");
  EXPECT_EQ(server.last_request_line(), "GET /api/player/quiz-packs/pub-night/download HTTP/1.1");
  EXPECT_EQ(path, (folder_ / "pack-downloads" / "pub-night-2.0.1-rc_1.kqquiz").string());
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), body);
  EXPECT_EQ(files(), std::vector<std::string>{"pub-night-2.0.1-rc_1.kqquiz"});
}

TEST_F(PackDownload, APackFromAServerThatCompressesWhenAllowedArrivesAsPublished) {
  const std::string packed = gzipped(body);
  std::string asked;
  CannedServer server([&](const std::string& request) {
    asked = request;
    std::string lower = request;
    for (char& letter : lower) letter = g_ascii_tolower(letter);
    // Header names ignore case, hence the lowered copy, and the leading line break ties the match
    // to the start of a line. The gzip answer carries the digest of the unpacked body, so hashing
    // the packed bytes would not match it.
    if (lower.find("\r\naccept-encoding:") == std::string::npos) return verified(body, digest_of(body));
    return response("200 OK",
                    "Content-Encoding: gzip\r\nx-content-sha256: " + digest_of(body) + "\r\nx-pack-version: 1.2.0\r\n",
                    packed, packed.size());
  });
  EXPECT_EQ(download(server.base()), "");
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), body);
  EXPECT_EQ(files(), std::vector<std::string>{"pub-night-1.2.0.kqquiz"});
  EXPECT_EQ(asked.find("ccept-Encoding"), std::string::npos) << asked;
}

TEST_F(PackDownload, AnEmptyBodyWithItsDigestIsAnEmptyPackFile) {
  // With Content-Length 0 and a matching digest, the absence of bytes is no failure.
  CannedServer server(verified("", digest_of("")));
  EXPECT_EQ(download(server.base()), "");
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(PackDownload, ALaterDownloadReplacesTheFileAndClearsAStaleStagingFile) {
  CannedServer server(verified(body, digest_of(body)));
  fs::create_directories(folder_ / "pack-downloads");
  // Both temporaries close at the end of their statements, so the old files are on disk before the
  // download starts. The staging name is built from the id and the digest of the body.
  std::ofstream(folder_ / "pack-downloads" / ("pub-night-" + digest_of(body) + ".part")) << "left by a killed run";
  std::ofstream(folder_ / "pack-downloads" / "pub-night-1.2.0.kqquiz") << "an older file";
  EXPECT_EQ(download(server.base()), "");
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), body);
  EXPECT_EQ(files(), std::vector<std::string>{"pub-night-1.2.0.kqquiz"});
}

TEST_F(PackDownload, EachFailureAnswersItsSentenceAndLeavesNoFile) {
  const std::string digest = digest_of(body);
  std::string not_hex = digest;
  not_hex[0] = 'g';
  // The 401, 403 and 500 answers carry these good headers, so the status alone must cause their
  // failure.
  const std::string valid = "x-content-sha256: " + digest + "\r\nx-pack-version: 1.0.0\r\n";
  // With no headers at all the checksum sentence comes back, so the checksum is reported ahead of
  // the version. "a space" has 63 digits and a blank: the right length, but a wrong character. In
  // the chunked case 16 is hexadecimal for 22, the whole body, yet only 5 bytes follow. Both
  // truncated bodies must be reported as interrupted, not as a failed integrity check.
  const struct {
    const char* what;
    std::string response;
    const char* sentence;
  } cases[] = {
      {"404", response("404 Not Found", "", "", 0), "The published quiz file is currently unavailable."},
      {"401", response("401 Unauthorized", valid, "", 0), "The quiz pack could not be downloaded. Please try again."},
      {"403", response("403 Forbidden", valid, "", 0), "The quiz pack could not be downloaded. Please try again."},
      {"500", response("500 Oops", valid, "", 0), "The quiz pack could not be downloaded. Please try again."},
      {"no headers", response("200 OK", "", body, body.size()), "The server did not provide a valid package checksum."},
      {"63 digits", verified(body, digest.substr(1)), "The server did not provide a valid package checksum."},
      {"65 digits", verified(body, digest + "0"), "The server did not provide a valid package checksum."},
      {"a space", verified(body, std::string(digest, 1).append(" ")),
       "The server did not provide a valid package checksum."},
      {"not hex", verified(body, not_hex), "The server did not provide a valid package checksum."},
      {"no version", response("200 OK", "x-content-sha256: " + digest + "\r\n", body, body.size()),
       "The server did not provide a valid package version."},
      {"spaced version", verified(body, digest, "1.0 beta"), "The server did not provide a valid package version."},
      {"41 characters", verified(body, digest, std::string(41, '1')),
       "The server did not provide a valid package version."},
      {"a slash", verified(body, digest, "1/0"), "The server did not provide a valid package version."},
      {"another digest", verified(body, digest_of("other bytes")),
       "The downloaded quiz pack failed its integrity check."},
      {"cut short", response("200 OK", valid, body.substr(0, 5), body.size()),
       "The quiz pack download was interrupted."},
      {"chunked, cut inside a chunk",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n" + valid + "\r\n16\r\n" +
           body.substr(0, 5),
       "The quiz pack download was interrupted."},
  };
  for (const auto& [what, canned, sentence] : cases) {
    // A fresh server for each case, joined before the next one starts.
    CannedServer server(canned);
    EXPECT_EQ(download(server.base()), sentence) << what;
    EXPECT_EQ(files(), std::vector<std::string>{}) << what;
  }
}

TEST_F(PackDownload, NothingIsAskedOfAServerForAnUnsafeIdOrAnUnusableAddress) {
  CannedServer server(verified(body, digest_of(body)));
  for (const std::string& id : std::vector<std::string>{std::string(65, 'a'), "Pub-night", "a--b", ""})
    EXPECT_EQ(download(server.base(), id), "The selected quiz pack is invalid.") << id;
  // Checked before the addresses below, none of which leads to this server.
  EXPECT_EQ(server.requests(), 0);

  // An empty address, a text that is no address and a port where no listener is expected all give
  // the same sentence.
  const char* connect = "Could not connect to KettleQuarry. Check your internet connection and try again.";
  EXPECT_EQ(download(""), connect);
  EXPECT_EQ(download("not an address"), connect);
  EXPECT_EQ(download("http://127.0.0.1:1"), connect);
}

TEST_F(PackDownload, AFolderThatCannotBeMadeIsSaidSo) {
  CannedServer server(verified(body, digest_of(body)));
  // A plain file takes the folder's name, so the directory cannot be created. files() is not used
  // here, as it would try to list that file as a directory.
  std::ofstream(folder_ / "pack-downloads") << "a file where the folder should be";
  EXPECT_EQ(download(server.base()), "Failed to prepare the package download folder.");
  // Calls download_pack directly, because the fixture's download() passes a folder each time.
  try {
    (void)download_pack({std::nullopt, server.base(), {}}, "pub-night", nullptr);
    FAIL() << "downloaded without a data folder";
  } catch (const shell::CommandError& error) {
    EXPECT_STREQ(error.what(), "Failed to locate local application storage.");
  }
}

TEST(PackIdRule, TakesGroupsOfLettersAndDigitsJoinedBySingleHyphens) {
  // 64 characters is the longest id accepted here, and 65 is refused below. Capitals, underscores,
  // dots, slashes and non-ASCII letters are refused too, as are hyphens at either end or doubled.
  for (const std::string& id : std::vector<std::string>{"a", "7", "pub-night", "90s-music-2", std::string(64, 'q')})
    EXPECT_TRUE(is_safe_pack_id(id)) << id;
  for (const std::string& id :
       std::vector<std::string>{"", std::string(65, 'q'), "-a", "a-", "a--b", "Ab", "a_b", "a.b", "a b", "a/b", "é"})
    EXPECT_FALSE(is_safe_pack_id(id)) << id;
}

TEST(ServerAddress, ComesFromTheEnvironmentWithEveryTrailingSlashRemoved) {
  // Trimming stops at the first character from the end that is not a slash, so a final space or
  // dot protects the slash before it. "///" and "" stay empty instead of falling back to the
  // default, while bytes that are not UTF-8 do fall back.
  const struct {
    const char* set;
    const char* address;
  } cases[] = {
      {"https://packs.example.org///", "https://packs.example.org"},
      {"///", ""},
      {"", ""},
      {"https://packs.example.org/ ", "https://packs.example.org/ "},
      {"https://packs.example.org/.", "https://packs.example.org/."},
      {"\xff\xfe", "https://packs.kettlequarry.example"},
  };
  for (const auto& [set, address] : cases) {
    ::setenv("KQ_SERVER_URL", set, 1);
    EXPECT_EQ(server_url(), address) << set;
  }
  ::unsetenv("KQ_SERVER_URL");
  // With the variable removed the default applies. The environment is shared by the whole process,
  // so the removal also keeps the last case from reaching later tests.
  EXPECT_EQ(server_url(), "https://packs.kettlequarry.example");
}

}  // namespace
}  // namespace app_lib
