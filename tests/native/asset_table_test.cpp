/*
 * Checks how packed assets are found, unpacked and labelled, from the request path to the content
 * type. A fixture sorts and compresses small entries in memory, and the first tests ask the table
 * built from it for paths and keys. The later tests call the helpers directly: percent decoding,
 * Brotli decompression and the choice of content type. Brotli's own encoder makes the valid
 * streams; the broken ones are cut short, extended or made from bytes that were never compressed.
 */
#include "shell/asset_table.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

namespace {

using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

Bytes compress(const Bytes& content) {
  Bytes compressed(BrotliEncoderMaxCompressedSize(content.size()) + 16);
  // Goes in as the room available and comes back as the number of bytes written, to which the
  // buffer is then cut. Left uncut, the spare bytes would follow the stream.
  std::size_t size = compressed.size();
  const bool done = BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(), content.data(),
                                          &size, compressed.data());
  if (!done) throw std::runtime_error("the fixture could not be compressed");
  compressed.resize(size);
  return compressed;
}

Bytes random_bytes(std::size_t count) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated. Such bytes
  // hardly compress, which keeps their stream about as long as the content.
  std::mt19937 generator(7);
  Bytes bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

Bytes repeated(std::string_view piece, std::size_t times) {
  Bytes bytes;
  for (std::size_t count = 0; count < times; ++count) bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

// A table as the build makes one: entries sorted byte for byte, each value a Brotli stream. Unless given, an entry's
// content names its key, so that an answer shows which entry it came from.
class FixtureTable {
 public:
  struct File {
    std::string key;
    // When empty, the constructor compresses the default content for the key. A test sets it to
    // plant a damaged stream.
    std::optional<Bytes> compressed = std::nullopt;
  };

  FixtureTable(std::initializer_list<File> files) {
    for (const File& file : files)
      owned_.push_back({file.key, file.compressed.value_or(compress(content_of(file.key)))});
    // Plain char is signed on some platforms, where the byte 0xC3 would be -61 and sort before
    // "/". Compared as unsigned it is 195 and comes after "~", which is 126.
    std::ranges::sort(owned_, [](const File& left, const File& right) {
      return std::ranges::lexicographical_compare(left.key, right.key, [](char a, char b) {
        return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
      });
    });
    // Runs after the sort, so the entries take over its order. Each owned file has its compressed
    // bytes by now, which makes the dereference valid.
    for (const File& file : owned_) entries_.push_back({file.key, *file.compressed});
  }

  static Bytes content_of(std::string_view key) { return bytes_of("entry " + std::string(key)); }
  [[nodiscard]] shell::AssetTable table() const { return shell::AssetTable(entries_); }

 private:
  std::vector<File> owned_;
  std::vector<shell::EmbeddedAsset> entries_;
};

Bytes truncated(Bytes bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// U+FFFD as its three UTF-8 bytes.
const std::string replacement = "\xEF\xBF\xBD";

TEST(AssetTable, AnswersARequestPathFromItsEntryOrFallbackOrNotAtAll) {
  // The entries include near matches, so that a wrong choice shows. "/about" stands beside
  // "/about.html", and "/guide.html" beside "/guide/index.html", while "/manual" has only its
  // index page. There is no "index.html" at the root, so a path that matches nothing fails.
  const FixtureTable fixture{
      {"/kettle-quarry-trivia.html"},
      {"/assets/script.js"},
      {"/assets/my file.csv"},
      {"/assets/caf\xC3\xA9.txt"},
      {"/assets/caf" + replacement + ".txt"},
      {"/assets/cafe.txt"},
      {"/percent%41.txt"},
      {"/about"},
      {"/about.html"},
      {"/guide.html"},
      {"/guide/index.html"},
      {"/manual/index.html"},
      {"/nul\0.txt"s},
      {"/broken.png", truncated(compress(random_bytes(20000)))},
      {"/garbage.js", bytes_of("this is no Brotli stream at all")},
  };
  const shell::AssetTable table = fixture.table();

  struct Case {
    std::string path;
    std::string served_key;  // empty: the request fails
    std::string content_type;
  };
  // Paths are decoded once: "/percent%2541.txt" becomes "/percent%41.txt" and is found, while
  // "/percent%41.txt" becomes "/percentA.txt" and is not. An exact key wins, then the path with
  // ".html", then with "/index.html", so "/guide" gives "/guide.html". The two damaged entries are
  // present under their exact keys, but their streams cannot be unpacked.
  const std::vector<Case> cases{
      {"/assets/script.js", "/assets/script.js", "text/javascript"},
      {"assets/script.js", "/assets/script.js", "text/javascript"},
      {"/assets/Script.js", "", ""},
      {"/assets/my%20file.csv", "/assets/my file.csv", "text/csv"},
      {"/assets/my file.csv", "/assets/my file.csv", "text/csv"},
      {"/assets%2fscript.js", "/assets/script.js", "text/javascript"},
      {"/assets/caf%C3%A9.txt", "/assets/caf\xC3\xA9.txt", "text/plain"},
      {"/assets/caf\xC3\xA9.txt", "/assets/caf\xC3\xA9.txt", "text/plain"},
      {"/assets/cafe.txt", "/assets/cafe.txt", "text/plain"},
      {"/assets/caf%E9.txt", "/assets/caf" + replacement + ".txt", "text/plain"},
      {"/assets/caf%C3.txt", "/assets/caf" + replacement + ".txt", "text/plain"},
      {"/percent%2541.txt", "/percent%41.txt", "text/plain"},
      {"/percent%41.txt", "", ""},
      {"/kettle-quarry-trivia", "/kettle-quarry-trivia.html", "text/html"},
      {"kettle-quarry-trivia", "/kettle-quarry-trivia.html", "text/html"},
      {"/about", "/about", "application/octet-stream"},
      {"/guide", "/guide.html", "text/html"},
      {"/manual", "/manual/index.html", "text/html"},
      {"/manual/", "", ""},
      {"/", "", ""},
      {"", "", ""},
      {"/assets/packs/media/family-fun/missing.png", "", ""},
      {"/nul%00.txt", "", ""},
      {"/nul\0.txt"s, "", ""},
      {"/assets/script.js%00", "", ""},
      {"/broken.png", "", ""},
      {"/garbage.js", "", ""},
  };
  for (const Case& request : cases) {
    SCOPED_TRACE(request.path);
    const auto served = table.serve(request.path);
    if (request.served_key.empty()) {
      EXPECT_FALSE(served.has_value());
      continue;
    }
    // An ASSERT leaves the test here, before the lines below could read an empty optional.
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->bytes, FixtureTable::content_of(request.served_key));
    EXPECT_EQ(served->content_type, request.content_type);
  }
}

TEST(AssetTable, FallsBackLastOnIndexHtmlButNeverForARefusedPath) {
  // The fallback key has no leading slash, unlike the other entry.
  const FixtureTable fixture{{"index.html"}, {"/assets/script.js"}};
  const shell::AssetTable table = fixture.table();
  for (const std::string path : {"/missing", "/", "/assets/Script.js"}) {
    const auto served = table.serve(path);
    ASSERT_TRUE(served.has_value()) << path;
    EXPECT_EQ(served->bytes, FixtureTable::content_of("index.html")) << path;
  }
  EXPECT_EQ(table.serve("/assets/script.js")->bytes, FixtureTable::content_of("/assets/script.js"));
  // The path decodes to one with a NUL, so it gets no answer although the fallback entry is there.
  EXPECT_FALSE(table.serve("/missing%00").has_value());
}

TEST(AssetTable, FindsExactKeysOnly) {
  // The two keys with bytes above 0x7F sort after "/~", so finding them depends on the lookup and
  // the fixture agreeing on unsigned byte order.
  const FixtureTable fixture{{"/a"}, {"/b/c"}, {"/z"}, {"/\xC3\xA9"}, {"/\xE2\x82\xAC"}, {"/~"}};
  const shell::AssetTable table = fixture.table();
  for (const std::string key : {"/a", "/b/c", "/z", "/\xC3\xA9", "/\xE2\x82\xAC", "/~"}) {
    const shell::EmbeddedAsset* found = table.find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(found->key, key);
  }
  // The misses lie around the keys: the empty key and "/" sort before the first, "a" after the
  // last. "/b" and "/\xC3" are only the start of a key, and "/~~" runs past one.
  for (const std::string key : {"", "a", "/", "/b", "/b/", "/A", "/\xC3", "/~~"})
    EXPECT_EQ(table.find(key), nullptr) << key;
}

TEST(PercentDecode, DecodesEscapesAndReplacesWhatIsNotUtf8) {
  const std::string r = replacement;
  // An escape without two hex digits stays as text, so in "%%41" the first sign is kept and the
  // rest becomes "A". A sequence cut short gives one replacement: "%E2%82" gives one. Bytes that
  // cannot begin or continue a character give one each: "%ED%A0%80", a surrogate, gives three, and
  // "%F4%90%80%80", beyond U+10FFFF, gives four. A plus sign is not a space.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/plain/path.js", "/plain/path.js"},
      {"%41%62%2F%2f", "Ab//"},
      {"100%", "100%"},
      {"%2", "%2"},
      {"%zz%4g%", "%zz%4g%"},
      {"%%41", "%A"},
      {"%2541", "%41"},
      {"+", "+"},
      {"%C3%A9 \xC3\xA9", "\xC3\xA9 \xC3\xA9"},
      {"%E2%82%AC", "\xE2\x82\xAC"},
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
      {"%F4%8F%BF%BF", "\xF4\x8F\xBF\xBF"},
      {"%E9", r},
      {"%C3", r},
      {"%C3A", r + "A"},
      {"%E2%82", r},
      {"%E2%82x", r + "x"},
      {"%E2%82%E2%82%AC", r + "\xE2\x82\xAC"},
      {"%80", r},
      {"%C0%AF", r + r},
      {"%C1%BF", r + r},
      {"%E0%80%AF", r + r + r},
      {"%ED%A0%80", r + r + r},
      {"%F4%90%80%80", r + r + r + r},
      {"%F5%80", r + r},
      {"%FF%FE", r + r},
      {"\xFF/raw", r + "/raw"},
      {"%00", "\0"s},
  };
  for (const auto& [encoded, decoded] : cases) EXPECT_EQ(shell::percent_decode(encoded), decoded) << encoded;
}

TEST(BrotliDecompress, GivesBackWhatWasCompressedAcrossManyWindows) {
  // The sizes run from nothing to 1,200,000 bytes, which is 24 bytes repeated 50,000 times. Random
  // and repeated content cover streams that barely shrink and ones that shrink a great deal.
  const std::vector<Bytes> contents{
      {}, bytes_of("x"), random_bytes(4096), random_bytes(300'000), repeated("round, question, answer\n", 50'000),
  };
  for (const Bytes& content : contents) {
    const auto decompressed = shell::brotli_decompress(compress(content));
    ASSERT_TRUE(decompressed.has_value()) << content.size();
    // Compared inside EXPECT_TRUE, so a failure reports the size and does not print the bytes.
    EXPECT_TRUE(*decompressed == content) << content.size();
  }
}

TEST(BrotliDecompress, RefusesWhatIsNotExactlyOneWholeStream) {
  const Bytes compressible = compress(repeated("round, question, answer\n", 50'000));
  const Bytes incompressible = compress(random_bytes(20'000));
  std::vector<Bytes> broken{{}, bytes_of("this is no Brotli stream at all"), Bytes(100, 0xFF)};
  // Each proper prefix is tried, from empty to one byte short. The repeated text packs into a
  // short stream, which keeps the number of cases small.
  for (std::size_t length = 0; length < compressible.size(); ++length)
    broken.emplace_back(compressible.begin(), compressible.begin() + static_cast<std::ptrdiff_t>(length));
  // The longer stream is cut only at chosen lengths, among them both sides of 4096. It has to stay
  // longer than 4097 bytes, or the iterators would run past its end.
  for (const std::size_t length : {std::size_t{1}, std::size_t{4095}, std::size_t{4096}, std::size_t{4097},
                                   incompressible.size() / 2, incompressible.size() - 1})
    broken.emplace_back(incompressible.begin(), incompressible.begin() + static_cast<std::ptrdiff_t>(length));
  // Bytes after a complete stream must be refused too, whether one zero or a second valid stream.
  for (const Bytes& whole : {compressible, incompressible}) {
    Bytes followed = whole;
    followed.push_back(0);
    broken.push_back(followed);
    Bytes twice = whole;
    twice.insert(twice.end(), whole.begin(), whole.end());
    broken.push_back(twice);
  }
  for (std::size_t index = 0; index < broken.size(); ++index)
    EXPECT_FALSE(shell::brotli_decompress(broken[index]).has_value())
        << "case " << index << ", " << broken[index].size();
}

TEST(ContentType, ComesFromTheFirstBytesWhereTheyTellAndElseFromTheExtension) {
  struct Case {
    std::string key;
    std::string content;
    std::string content_type;
  };
  // A known signature beats the extension: a whole PNG signature in "/a.js" gives image/png, but
  // its first six bytes alone leave text/javascript. For RIFF the name at offset 8 decides, so
  // WEBP and WAVE are known and AVI is not. "<htmlish>" shows that a tag name must match in full.
  // An extension counts in either case, and only in the last path segment, so "/assets.js/readme"
  // has none.
  const std::vector<Case> cases{
      {"/a.bin", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "image/png"},
      {"/a.js", "\x89PNG\r\n\x1A\n"s, "image/png"},
      {"/a.js", "\x89PNG\r\n"s, "text/javascript"},
      {"/a", "\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"/a", "GIF87a..", "image/gif"},
      {"/a", "GIF89a..", "image/gif"},
      {"/a", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
      {"/a", "RIFF\x10\0\0\0WAVEfmt "s, "audio/wav"},
      {"/a", "RIFF\x10\0\0\0AVI LIST"s, "application/octet-stream"},
      {"/a", "ID3\x04\0", "audio/mpeg"},
      {"/a", "\xFF\xFB\x90\x64", "audio/mpeg"},
      {"/a", "\xFF\xF1\x50\x80", "application/octet-stream"},
      {"/a", "OggS\0\x02"s, "audio/ogg"},
      {"/a.txt", "<!DOCTYPE html>\n<html>", "text/html"},
      {"/a", "\xEF\xBB\xBF\n  <!doctype HTML>", "text/html"},
      {"/a", "<html lang=\"en\">", "text/html"},
      {"/a", "<HEAD>", "text/html"},
      {"/a", "<htmlish>", "application/octet-stream"},
      {"/a", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "image/svg+xml"},
      {"/a.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
      {"/a.html", "<section id=\"home\"></section>", "text/html"},
      {"/assets/script.js", "<!-- a script may open so -->\n", "text/javascript"},
      {"/assets/script.JS", "\"use strict\";", "text/javascript"},
      {"/assets/styles.css", "body{}", "text/css"},
      {"/assets/packs/abc-pack.csv", "round,type\n", "text/csv"},
      {"/a.json", "{}", "application/json"},
      {"/a.mp3", "", "audio/mpeg"},
      {"/assets/bookshelf_3d.psd", "8BPS\0\x01"s, "application/octet-stream"},
      {"/assets.js/readme", "text", "application/octet-stream"},
      {"/assets/archive.", "", "application/octet-stream"},
      {"", "", "application/octet-stream"},
  };
  for (const Case& asset : cases)
    EXPECT_EQ(shell::content_type_of(asset.key, bytes_of(asset.content)), asset.content_type)
        << asset.key << " " << asset.content;
}

}  // namespace
