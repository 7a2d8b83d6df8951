/**
 * Turns the built page into the table of compressed files that the executable carries and serves the page from.
 *
 *   node tools/embed-assets.js [--page DIR] [--out DIR]
 *
 * Every file below the page folder becomes one Brotli stream, kept in DIR/compressed under the hash of the file's
 * content, so a file is compressed again only when its content changes; DIR/hashes.json remembers each file's hash
 * with its size and time of change, so an unchanged file is not even read. Two sources are generated beside them:
 * `page_assets.S`, which includes the compressed files into the read-only data, and `page_assets.cpp`, the table over
 * them, sorted by key. Each is rewritten only when its text changes. Since a compressed file's name holds its
 * content's hash, the assembler source changes whenever one of the files it includes does; the table's source
 * changes only when files come or go, so editing one file costs one compression, one assembly and one link.
 */
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs, promisify } from "node:util";
import { brotliCompress, constants } from "node:zlib";

const projectFolder = fileURLToPath(new URL("..", import.meta.url));
const { values: options } = parseArgs({ options: { page: { type: "string" }, out: { type: "string" } } });
const pageFolder = path.resolve(options.page ?? path.join(projectFolder, "build/page"));
const outputFolder = path.resolve(options.out ?? path.join(projectFolder, "build/page-assets"));
const compressedFolder = path.join(outputFolder, "compressed");

/** Text shrinks a good deal at the highest quality, which for a page's scripts still takes well under a second. */
const TEXT_EXTENSIONS = new Set([".html", ".htm", ".js", ".mjs", ".css", ".csv", ".json", ".svg", ".txt", ".xml"]);
/** These are compressed already; the lowest qualities store them nearly as they are, and fast. */
const COMPRESSED_EXTENSIONS = new Set([".png", ".jpg", ".jpeg", ".gif", ".webp", ".mp3", ".ogg", ".m4a", ".woff2"]);

/**
 * @typedef {object} Asset
 * @property {string} key The path below the page folder, with a leading "/".
 * @property {string} file
 * @property {number} quality
 * @property {string} compressedFile Named by the hash of the content and the quality.
 */

/**
 * @param {string} folder
 * @returns {string[]}
 */
function filesBelow(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(folder, entry.name);
    return entry.isDirectory() ? filesBelow(file) : [file];
  });
}

/**
 * Anything else, such as plain sound samples, gets a middle quality, which takes a fair part off them and stays fast.
 * @param {string} file
 */
function qualityFor(file) {
  const extension = path.extname(file).toLowerCase();
  if (TEXT_EXTENSIONS.has(extension)) return constants.BROTLI_MAX_QUALITY;
  return COMPRESSED_EXTENSIONS.has(extension) ? 1 : 5;
}

/**
 * Keys are compared byte for byte at run time, so they are sorted by their UTF-8 bytes here too.
 * @param {string} left
 * @param {string} right
 */
const byBytes = (left, right) => Buffer.compare(Buffer.from(left), Buffer.from(right));

/**
 * @typedef {object} KnownHash
 * @property {string} size
 * @property {string} changed The time of the last change, in nanoseconds.
 * @property {string} hash
 */

const hashesFile = path.join(outputFolder, "hashes.json");

/** @returns {Map<string, KnownHash>} By key; empty when there is none yet or it cannot be read. */
function knownHashes() {
  try {
    return new Map(Object.entries(JSON.parse(readFileSync(hashesFile, "utf8"))));
  } catch {
    return new Map();
  }
}

/**
 * @param {string} file
 * @param {KnownHash | undefined} known
 * @returns {KnownHash}
 */
function hashOf(file, known) {
  const status = statSync(file, { bigint: true });
  const size = String(status.size);
  const changed = String(status.mtimeNs);
  if (known && known.size === size && known.changed === changed) return known;
  return { size, changed, hash: createHash("sha256").update(readFileSync(file)).digest("hex") };
}

/** @returns {Asset[]} */
function assetsOfPage() {
  if (!existsSync(pageFolder)) throw new Error(`There is no built page at ${pageFolder}.`);
  const known = knownHashes();
  /** @type {Record<string, KnownHash>} */
  const hashes = Object.create(null);
  const assets = filesBelow(pageFolder).map((file) => {
    const key = `/${path.relative(pageFolder, file).split(path.sep).join("/")}`;
    const quality = qualityFor(file);
    hashes[key] = hashOf(file, known.get(key));
    return { key, file, quality, compressedFile: path.join(compressedFolder, `${hashes[key].hash}.q${quality}.br`) };
  });
  writeIfChanged(hashesFile, `${JSON.stringify(hashes, null, 1)}\n`);
  return assets.sort((left, right) => byBytes(left.key, right.key));
}

const compress = promisify(brotliCompress);

/**
 * Written under another name first, so that a compressed file that exists is always whole.
 * @param {Asset} asset
 */
async function compressAsset(asset) {
  const content = readFileSync(asset.file);
  const compressed = await compress(content, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: asset.quality,
      [constants.BROTLI_PARAM_MODE]: TEXT_EXTENSIONS.has(path.extname(asset.file).toLowerCase())
        ? constants.BROTLI_MODE_TEXT
        : constants.BROTLI_MODE_GENERIC,
      [constants.BROTLI_PARAM_SIZE_HINT]: content.length,
    },
  });
  const partial = `${asset.compressedFile}.partial`;
  writeFileSync(partial, compressed);
  renameSync(partial, asset.compressedFile);
}

/**
 * @param {string} file
 * @param {string} text
 */
function writeIfChanged(file, text) {
  if (existsSync(file) && readFileSync(file, "utf8") === text) return;
  writeFileSync(file, text);
}

/**
 * A string for the assembler's `.incbin`.
 * @param {string} file
 */
function assemblerString(file) {
  if (/[\n\r]/.test(file)) throw new Error(`The path ${JSON.stringify(file)} cannot be written in assembler source.`);
  return `"${file.replace(/[\\"]/g, (character) => `\\${character}`)}"`;
}

/**
 * A C++ string literal of the key's UTF-8 bytes. Octal escapes end after three digits, so the next character can
 * never extend one.
 * @param {string} key
 */
function cppString(key) {
  const characters = [...Buffer.from(key)].map((byte) => {
    const character = String.fromCharCode(byte);
    if (byte < 0x20 || byte > 0x7e || character === '"' || character === "\\" || character === "?")
      return `\\${byte.toString(8).padStart(3, "0")}`;
    return character;
  });
  return `"${characters.join("")}"sv`;
}

/**
 * The compressed files, one symbol each, and a list of their sizes that the assembler works out, so that the
 * table's source need not change when a file's content does.
 * @param {string[]} compressedFiles One symbol for each, in this order.
 */
function assemblerSource(compressedFiles) {
  /** @param {string} symbol */
  const exported = (symbol) => [`  .globl ${symbol}`, `  .hidden ${symbol}`, `  .type ${symbol}, %object`];
  const sizes = compressedFiles.map((_, index) => `  .quad .Lkq_page_asset_${index}_end - kq_page_asset_${index}`);
  const blobs = compressedFiles.map((file, index) => {
    const symbol = `kq_page_asset_${index}`;
    return [
      ...exported(symbol),
      `${symbol}:`,
      `  .incbin ${assemblerString(file)}`,
      `.L${symbol}_end:`,
      `  .size ${symbol}, . - ${symbol}`,
      "",
    ].join("\n");
  });
  return [
    "/* Generated by tools/embed-assets.js: the compressed files of the page. */",
    "  .section .rodata",
    "  .balign 8",
    ...exported("kq_page_asset_sizes"),
    "kq_page_asset_sizes:",
    ...sizes,
    "  .size kq_page_asset_sizes, . - kq_page_asset_sizes",
    "",
    ...blobs,
    '  .section .note.GNU-stack,"",%progbits',
    "",
  ].join("\n");
}

/**
 * @param {Asset[]} assets
 * @param {Map<string, number>} symbolOf The index of each compressed file's symbol.
 */
function tableSource(assets, symbolOf) {
  const declarations = [...symbolOf.values()].map((index) => `extern const std::uint8_t kq_page_asset_${index}[];`);
  const entries = assets.map(({ key, compressedFile }) => {
    const index = symbolOf.get(compressedFile);
    const size = `static_cast<std::size_t>(kq_page_asset_sizes[${index}])`;
    return `      EmbeddedAsset{${cppString(key)}, {kq_page_asset_${index}, ${size}}},`;
  });
  const table =
    assets.length === 0
      ? "  static const std::array<EmbeddedAsset, 0> assets{};"
      : [`  static const std::array<EmbeddedAsset, ${assets.length}> assets{`, ...entries, "  };"].join("\n");
  return `// Generated by tools/embed-assets.js: the table of the page's files, sorted by key. The sizes are the assembler's,
// so this source changes only when the set of files does.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/asset_table.hpp"

extern "C" {
extern const std::uint64_t kq_page_asset_sizes[];
${declarations.join("\n")}
}

namespace shell {

std::span<const EmbeddedAsset> embedded_page_assets() {
  using namespace std::string_view_literals;
${table}
  return assets;
}

}  // namespace shell
`;
}

mkdirSync(compressedFolder, { recursive: true });
const assets = assetsOfPage();
const wanted = new Set(assets.map((asset) => asset.compressedFile));
const fresh = [...new Map(assets.map((asset) => [asset.compressedFile, asset])).values()].filter(
  (asset) => !existsSync(asset.compressedFile),
);
await Promise.all(fresh.map(compressAsset));
for (const name of readdirSync(compressedFolder)) {
  const file = path.join(compressedFolder, name);
  if (!wanted.has(file)) rmSync(file, { force: true });
}

/** @type {Map<string, number>} */
const symbolOf = new Map();
for (const { compressedFile } of assets) if (!symbolOf.has(compressedFile)) symbolOf.set(compressedFile, symbolOf.size);
writeIfChanged(path.join(outputFolder, "page_assets.S"), assemblerSource([...symbolOf.keys()]));
writeIfChanged(path.join(outputFolder, "page_assets.cpp"), tableSource(assets, symbolOf));
if (fresh.length > 0) console.log(`Embedded ${assets.length} page files, ${fresh.length} of them compressed afresh.`);
