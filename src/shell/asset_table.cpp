/*
 * Answers requests for page files from a sorted table of compressed entries. serve turns the URL's
 * path into a key, looks candidates up by binary search, decompresses the entry it finds and names
 * its content type. The type comes from the first bytes if they are recognised and otherwise from
 * the extension. Decoded paths are made valid UTF-8 before any key is compared with them.
 */
#include "shell/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace shell {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The -1 for any other character tells percent_decode that the text is not an escape.
int hex_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// Each broken sequence becomes one replacement character, and the byte that broke it starts afresh, as the web
// view's own decoder does; overlong forms, surrogates and values above U+10FFFF are broken sequences.
std::string with_invalid_utf8_replaced(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t position = 0;
  while (position < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[position]);
    if (lead < 0x80) {
      text += static_cast<char>(lead);
      ++position;
      continue;
    }
    std::size_t continuations = 0;
    // The range allowed for the first continuation byte, narrowed after four leads: below A0 after
    // E0 or below 90 after F0 the form would be overlong, above 9F after ED it would be a
    // surrogate, and above 8F after F4 it would pass U+10FFFF.
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      continuations = 2;
      if (lead == 0xE0) lowest = 0xA0;
      if (lead == 0xED) highest = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      continuations = 3;
      if (lead == 0xF0) lowest = 0x90;
      if (lead == 0xF4) highest = 0x8F;
    } else {
      // No sequence starts with 80 to C1 or F5 to FF, so the byte is replaced alone.
      text += replacement_character;
      ++position;
      continue;
    }
    std::size_t end = position + 1;
    std::size_t seen = 0;
    while (seen < continuations && end < bytes.size()) {
      const auto next = static_cast<unsigned char>(bytes[end]);
      if (next < lowest || next > highest) break;
      // Only the first continuation byte is narrowed; later ones may be anything from 80 to BF.
      lowest = 0x80;
      highest = 0xBF;
      ++end;
      ++seen;
    }
    if (seen == continuations)
      text += bytes.substr(position, end - position);
    else
      text += replacement_character;
    // On a broken sequence, end rests on the byte that did not fit, which is then read as a lead:
    // E2 82 41 gives one replacement character and then "A". As end is at least position + 1, the
    // loop always advances.
    position = end;
  }
  return text;
}

// The size is tested first because std::equal takes its length from expected alone and would read
// past the end of shorter content.
bool starts_with_bytes(std::span<const std::uint8_t> content, std::size_t offset, std::string_view expected) {
  return content.size() >= offset + expected.size() &&
         std::equal(expected.begin(), expected.end(), content.begin() + static_cast<std::ptrdiff_t>(offset),
                    [](char wanted, std::uint8_t byte) { return static_cast<std::uint8_t>(wanted) == byte; });
}

// The markup that opens a page, in any letter case, after an optional byte order mark and white space. A comment is
// not enough: a script may open with one too.
bool opens_like_markup(std::span<const std::uint8_t> content, std::string_view tag, bool needs_tag_end) {
  std::size_t offset = starts_with_bytes(content, 0, "\xEF\xBB\xBF") ? 3 : 0;
  while (offset < content.size() &&
         (content[offset] == ' ' || content[offset] == '\t' || content[offset] == '\n' || content[offset] == '\r'))
    ++offset;
  if (content.size() < offset + tag.size()) return false;
  for (std::size_t index = 0; index < tag.size(); ++index) {
    // Only the content's byte is folded, so tag must be passed in lower case.
    if (std::tolower(content[offset + index]) != static_cast<unsigned char>(tag[index])) return false;
  }
  if (!needs_tag_end) return true;
  const std::size_t after = offset + tag.size();
  // The tag's name has to end here, which keeps "<header>" from passing as "<head". Content that
  // stops right after the tag does not count either.
  return after < content.size() && (content[after] == ' ' || content[after] == '>' || content[after] == '\t' ||
                                    content[after] == '\n' || content[after] == '\r');
}

// The first match wins; an empty view means that the bytes tell nothing and the extension decides.
std::string_view sniffed_type(std::span<const std::uint8_t> content) {
  if (starts_with_bytes(content, 0, "\x89PNG\r\n\x1A\n")) return "image/png";
  if (starts_with_bytes(content, 0, "\xFF\xD8\xFF")) return "image/jpeg";
  if (starts_with_bytes(content, 0, "GIF87a") || starts_with_bytes(content, 0, "GIF89a")) return "image/gif";
  // RIFF is a container shared by several formats; its four-byte length comes next, and the
  // format's name stands at offset 8.
  if (starts_with_bytes(content, 0, "RIFF") && starts_with_bytes(content, 8, "WEBP")) return "image/webp";
  if (starts_with_bytes(content, 0, "RIFF") && starts_with_bytes(content, 8, "WAVE")) return "audio/wav";
  if (starts_with_bytes(content, 0, "OggS")) return "audio/ogg";
  if (starts_with_bytes(content, 0, "ID3")) return "audio/mpeg";
  // An MPEG audio frame: eleven set sync bits, then a layer other than the reserved 00.
  if (content.size() >= 2 && content[0] == 0xFF && (content[1] & 0xE0) == 0xE0 && (content[1] & 0x06) != 0)
    return "audio/mpeg";
  for (const std::string_view tag : {"<!doctype html", "<html", "<head", "<body"}) {
    if (opens_like_markup(content, tag, true)) return "text/html";
  }
  // An SVG that opens with an XML declaration is not matched here and depends on its extension.
  if (opens_like_markup(content, "<svg", true)) return "image/svg+xml";
  return {};
}

struct ExtensionType {
  std::string_view extension;
  std::string_view type;
};

// Compared exactly with the result of lower_case_extension, so entries need lower case and no dot.
constexpr std::array extension_types{
    ExtensionType{"css", "text/css"},          ExtensionType{"csv", "text/csv"},
    ExtensionType{"gif", "image/gif"},         ExtensionType{"htm", "text/html"},
    ExtensionType{"html", "text/html"},        ExtensionType{"jpeg", "image/jpeg"},
    ExtensionType{"jpg", "image/jpeg"},        ExtensionType{"js", "text/javascript"},
    ExtensionType{"json", "application/json"}, ExtensionType{"mjs", "text/javascript"},
    ExtensionType{"mp3", "audio/mpeg"},        ExtensionType{"ogg", "audio/ogg"},
    ExtensionType{"png", "image/png"},         ExtensionType{"svg", "image/svg+xml"},
    ExtensionType{"txt", "text/plain"},        ExtensionType{"wav", "audio/wav"},
    ExtensionType{"webp", "image/webp"},
};

std::string lower_case_extension(std::string_view key) {
  // Cutting the folders off first keeps a dot in a folder's name from counting: "/a.b/c" has no
  // extension. Without a slash, npos + 1 wraps to 0 and the whole key is the name.
  const std::string_view name = key.substr(key.rfind('/') + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot + 1));
  std::ranges::transform(extension, extension.begin(), [](char letter) {
    // std::tolower is undefined for negative values, which a plain char above 7F can be; hence the
    // cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  });
  return extension;
}

// Lets unique_ptr free the decoder on every way out of brotli_decompress.
struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

AssetTable::AssetTable(std::span<const EmbeddedAsset> entries) : entries_(entries) {}

const EmbeddedAsset* AssetTable::find(std::string_view key) const {
  // lower_bound gives the first key that is not less than the wanted one, so equality still has to
  // be tested. Unsorted entries would make existing keys unfindable.
  const auto found = std::ranges::lower_bound(entries_, key, {}, &EmbeddedAsset::key);
  return found != entries_.end() && found->key == key ? &*found : nullptr;
}

std::optional<ServedAsset> AssetTable::serve(std::string_view url_path) const {
  std::string key = percent_decode(url_path);
  // The key would be cut short wherever it becomes a C string.
  if (key.find('\0') != std::string::npos) return std::nullopt;
  if (!key.starts_with('/')) key = "/" + key;
  for (const std::string& candidate : {key, key + ".html", key + "/index.html", std::string("index.html")}) {
    const EmbeddedAsset* entry = find(candidate);
    if (entry == nullptr) continue;
    auto bytes = brotli_decompress(entry->compressed);
    // A damaged entry ends the search; later candidates are not tried in its place.
    if (!bytes) return std::nullopt;
    // Takes the matched entry's key, not the requested path, so "/guide" answered by "/guide.html"
    // has the extension "html". This must run before the bytes are moved away.
    std::string content_type = content_type_of(entry->key, *bytes);
    return ServedAsset{std::move(*bytes), std::move(content_type)};
  }
  return std::nullopt;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t position = 0; position < text.size(); ++position) {
    // Two characters must follow: "%41" gives 4 * 16 + 1 = 65, the letter "A", while a final "%4"
    // stays as written.
    if (text[position] == '%' && position + 2 < text.size()) {
      const int high = hex_value(text[position + 1]);
      const int low = hex_value(text[position + 2]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        position += 2;
        continue;
      }
    }
    bytes += text[position];
  }
  // Repairing waits until all escapes are decoded, because one character may span several:
  // "%C3%A9" is a single letter.
  return with_invalid_utf8_replaced(bytes);
}

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed) {
  constexpr std::size_t window_size = 4096;
  const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::vector<std::uint8_t> content;
  content.reserve(compressed.size());
  std::array<std::uint8_t, window_size> output_window{};
  std::size_t consumed = 0;  // bytes of `compressed` handed to the decoder so far
  const std::uint8_t* next_in = compressed.data();
  std::size_t available_in = 0;
  while (true) {
    // The decoder advances next_in and lowers available_in itself, so a new slice is handed over
    // only once the last is used up.
    if (available_in == 0) {
      next_in = compressed.data() + consumed;
      available_in = std::min(window_size, compressed.size() - consumed);
      consumed += available_in;
    }
    std::uint8_t* next_out = output_window.data();
    std::size_t available_out = output_window.size();
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // next_out now points past the last byte written, so just that part of the window is copied.
    // This precedes the switch because the final round can bring output too.
    content.insert(content.end(), output_window.data(), next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream make it something other than one stream.
        if (available_in != 0 || consumed != compressed.size()) return std::nullopt;
        return content;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        // With no input left, another round would get the same result and the loop would not end.
        if (consumed == compressed.size()) return std::nullopt;  // truncated
        break;
      // The next round offers an emptied window and goes on with the input still unread.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

std::string content_type_of(std::string_view key, std::span<const std::uint8_t> content) {
  // Content outranks the name: PNG bytes under "/a.jpg" are served as image/png.
  if (const std::string_view sniffed = sniffed_type(content); !sniffed.empty()) return std::string(sniffed);
  const std::string extension = lower_case_extension(key);
  const auto known = std::ranges::find(extension_types, extension, &ExtensionType::extension);
  return std::string(known != extension_types.end() ? known->type : "application/octet-stream");
}

}  // namespace shell
