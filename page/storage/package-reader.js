/** The first stage of reading a quiz package. It writes nothing; the install applies the strict checks. */
/** @import { ZipEntry } from "./zip-reader.js" */
import { formatQuizName } from "../packs/quiz-name.js";
import { crc32 } from "./crc32.js";
import { isRecord } from "./json.js";
import { isMacMetadata, withoutEnclosingFolder } from "./package-layout.js";
import { checkFileSize, checkTotals, MAX_BYTES, packageTooLarge, tooManyFiles } from "./package-limits.js";
import { damagedArchive, unpack, zipEntries } from "./zip-reader.js";

/** The largest package with ample room for headers and metadata. */
const MAX_ARCHIVE_BYTES = MAX_BYTES + 14 * 1024 * 1024;
/** Folders and metadata do not count as files, but they too take memory and time. */
const MAX_ARCHIVE_ENTRIES = 10_000;

/** @param {Uint8Array} archive */
function packageEntries(archive) {
  /** @type {ZipEntry[]} */
  const entries = [];
  for (const entry of zipEntries(archive)) {
    if (entries.push(entry) > MAX_ARCHIVE_ENTRIES) throw tooManyFiles();
  }
  return withoutEnclosingFolder(entries.filter(({ path }) => !isMacMetadata(path)));
}

/**
 * Applies the limits twice: to the declared sizes before any memory is taken, then to the true ones as they show.
 *
 * @param {Uint8Array} archive
 * @returns {PackageFiles}
 */
function unpackPackage(archive) {
  const entries = packageEntries(archive);
  for (const entry of entries) checkFileSize(entry);
  checkTotals(entries);

  let total = 0;
  const contents = entries.map((entry) => {
    const { bytes, size } = unpack(entry, MAX_BYTES);
    checkFileSize({ path: entry.path, size });
    total += size;
    if (total > MAX_BYTES) throw packageTooLarge();
    return { path: entry.path, bytes, isIntact: size === entry.size && crc32(bytes) === entry.checksum };
  });
  if (!contents.every(({ isIntact }) => isIntact)) throw damagedArchive();
  return new Map(contents.map(({ path, bytes }) => [path, bytes]));
}

/**
 * Unpacks a `.kqquiz` file. `packId` is the manifest's id as it stands, of whatever type.
 *
 * @param {string} path absolute, and granted to the page by a dialog, a drop or the operating system
 * @returns {Promise<{name: string, packId: unknown, files: PackageFiles}>}
 */
export async function readPackage(path) {
  const { fs } = /** @type {NativeBridge} */ (window.NativeBridge);
  if ((await fs.stat(path)).size > MAX_ARCHIVE_BYTES) throw packageTooLarge();
  const files = unpackPackage(await fs.readFile(path));

  const manifestBytes = files.get("manifest.json");
  if (!manifestBytes || !files.has("quiz.json")) {
    throw new Error("Invalid .kqquiz package: Missing manifest.json or quiz.json");
  }
  const manifest = JSON.parse(window.fflate.strFromU8(manifestBytes));
  if (!isRecord(manifest) || typeof manifest.name !== "string") throw new Error("Invalid manifest: missing name.");
  return { name: formatQuizName(manifest.name), packId: manifest.id, files };
}
