#pragma once
// The page's files, embedded in the executable as one Brotli stream each, and how a request of the page's URL scheme
// is answered from them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct EmbeddedAsset {
  std::string_view key;  // "/assets/script.js": the path below the page folder, always with a leading "/"
  std::span<const std::uint8_t> compressed;
};

struct ServedAsset {
  std::vector<std::uint8_t> bytes;
  std::string content_type;
};

class AssetTable {
 public:
  // `entries` must be sorted by key, byte for byte, and outlive the table.
  explicit AssetTable(std::span<const EmbeddedAsset> entries);

  // The entry for a URL's path as it arrives, still percent-encoded and without query or fragment, with the
  // fallbacks ".html", "/index.html" and "index.html". Nothing for a path that decodes to a NUL, for a missing
  // entry and for one that does not decompress. Decompresses afresh and keeps nothing.
  [[nodiscard]] std::optional<ServedAsset> serve(std::string_view url_path) const;

  [[nodiscard]] const EmbeddedAsset* find(std::string_view key) const;
  [[nodiscard]] std::span<const EmbeddedAsset> entries() const { return entries_; }

 private:
  std::span<const EmbeddedAsset> entries_;
};

// Decodes percent escapes; byte sequences that are not valid UTF-8 become U+FFFD.
[[nodiscard]] std::string percent_decode(std::string_view text);

// The whole of one Brotli stream, or nothing if it is not a valid and complete one.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed);

// From the content's first bytes where they tell, otherwise from the key's extension.
[[nodiscard]] std::string content_type_of(std::string_view key, std::span<const std::uint8_t> content);

// The table that the build embedded from the page folder.
[[nodiscard]] std::span<const EmbeddedAsset> embedded_page_assets();

}  // namespace shell
