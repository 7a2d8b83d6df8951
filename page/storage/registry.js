/** `library.json`. The pack folders hold the packs themselves, so a registry that is lost is rebuilt from them. */
/** @import { NativeFsApi } from "./native-fs-api.js" */
import { countsOf } from "../packs/counts.js";
import { isSafePackId } from "../packs/pack-id.js";
import { _writeAtomic } from "./files.js";
import { isRecord, JsonLayout, parseMap, stringifyMap } from "./json.js";
import { sanitizeRelativeMediaPath } from "./media-reference.js";
import { QUIZZES_FOLDER, quizFilePath, readQuizFile } from "./pack-folder.js";
import { detailsOf, lacksCounts, removeRunTimeFields } from "./pack-records.js";

const REGISTRY_FILE = "library.json";

/**
 * @param {NativeFsApi} api
 * @param {LibraryRegistry} registry
 * @param {string} layout one of `JsonLayout`
 */
export const writeRegistry = (api, registry, layout) =>
  _writeAtomic(api, REGISTRY_FILE, stringifyMap(registry, layout));

/**
 * Earlier versions stored the cover's URL in place of its path.
 *
 * @param {PackRegistryEntry} entry
 * @returns {boolean} whether the entry changed
 */
function repairCover(entry) {
  const cover = entry.coverImage;
  if (typeof cover !== "string" || !cover.includes("asset://")) return false;
  entry.coverImage = sanitizeRelativeMediaPath(cover);
  return entry.coverImage !== cover;
}

/**
 * Earlier versions stored no counts.
 *
 * @param {NativeFsApi} api
 * @param {string} id
 * @param {PackRegistryEntry} entry
 * @returns {Promise<boolean>} whether the entry changed
 */
async function repairCounts(api, id, entry) {
  if (!lacksCounts(entry)) return false;
  try {
    const quiz = await readQuizFile(api, id);
    if (quiz) Object.assign(entry, countsOf(quiz));
    return quiz !== null;
  } catch (error) {
    console.error(`Failed to enrich legacy registry item ${id}:`, error);
    return false;
  }
}

/**
 * @param {NativeFsApi} api
 * @returns {Promise<LibraryRegistry>}
 */
async function readAndRepair(api) {
  const registry = parseMap(await api.readTextFile(REGISTRY_FILE));
  let isRepaired = false;
  for (const [id, entry] of /** @type {LibraryRegistry} */ (registry)) {
    if (!isRecord(entry)) throw new Error(`The entry of ${id} is not an object.`);
    removeRunTimeFields(entry);
    if (repairCover(entry)) isRepaired = true;
    if (await repairCounts(api, id, entry)) isRepaired = true;
  }
  if (isRepaired) await writeRegistry(api, registry, JsonLayout.indented);
  return registry;
}

/** @param {NativeFsApi} api */
async function packFolderNames(api) {
  const entries = (await api.exists(QUIZZES_FOLDER)) ? await api.readDir(QUIZZES_FOLDER) : [];
  return entries.filter(({ isDirectory }) => isDirectory).map(({ name }) => name);
}

/**
 * The entries that the given folders' own `quiz.json` files make. Folders without a readable one are left out.
 *
 * @param {NativeFsApi} api
 * @param {string[]} ids
 */
async function entriesFromFolders(api, ids) {
  /** @type {LibraryRegistry} */
  const entries = new Map();
  for (const id of ids) {
    try {
      const quiz = await readQuizFile(api, id);
      if (quiz) entries.set(id, { id, ...detailsOf(quiz), ...countsOf(quiz), source: "local" });
    } catch (error) {
      console.error(`Failed to parse ${quizFilePath(id)} during recovery:`, error);
    }
  }
  return entries;
}

/** @param {NativeFsApi} api */
async function _recoverLibrary(api) {
  console.log("Recovering library.json from quizzes directory...");
  const registry = await entriesFromFolders(api, await packFolderNames(api));
  await writeRegistry(api, registry, JsonLayout.compact);
  return registry;
}

/**
 * The stored packs' entries, without run-time fields. Reading may repair or rebuild the file.
 *
 * @param {NativeFsApi} api
 */
export async function _readRegistry(api) {
  if (await api.exists(REGISTRY_FILE)) {
    try {
      return await readAndRepair(api);
    } catch (error) {
      console.error("Failed to read library.json, attempting recovery...", error);
    }
  }
  return _recoverLibrary(api);
}

/**
 * @param {NativeFsApi} api
 * @param {string} id
 */
export async function removeRegistryEntry(api, id) {
  const registry = await _readRegistry(api);
  if (registry.delete(id)) await writeRegistry(api, registry, JsonLayout.compact);
}

/**
 * Lists the packs whose first save was cut off between their folder and their entry. A folder with an unsafe name is
 * not one of them: deleting such a pack leaves its folder behind.
 *
 * @param {NativeFsApi} api
 */
export async function registerUnlistedPacks(api) {
  const ids = (await packFolderNames(api)).filter(isSafePackId);
  if (ids.length === 0) return;
  const registry = await _readRegistry(api);
  const unlistedIds = ids.filter((id) => !registry.has(id));
  const unlisted = await entriesFromFolders(api, unlistedIds);
  if (unlisted.size > 0) await writeRegistry(api, new Map([...registry, ...unlisted]), JsonLayout.compact);
}
