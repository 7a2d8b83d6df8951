/** @import { NativeFsApi } from "./native-fs-api.js" */
import { countsOf } from "../packs/counts.js";
import { installPack } from "./install-transaction.js";
import { indentedJson } from "./json.js";
import { requireSafePackId } from "./pack-folder.js";
import { detailsOf, removeRunTimeFieldsOfPack } from "./pack-records.js";
import { checkPackage, refuseBundledId } from "./package-checks.js";
import { isFolderEntry } from "./package-limits.js";
import { _readRegistry } from "./registry.js";

/** Every write waits for the disk, which takes several at once in about the time of one. */
const WRITES_AT_ONCE = 8;

/**
 * @param {NativeFsApi} api
 * @param {string} folder
 * @param {PackageFiles} files
 */
async function writeEntries(api, folder, files) {
  const subfolders = new Set([...files.keys()].map((path) => path.slice(0, Math.max(0, path.lastIndexOf("/")))));
  subfolders.delete("");
  for (const subfolder of subfolders) await api.mkdir(`${folder}/${subfolder}`);

  const waiting = [...files].filter(([path, bytes]) => !isFolderEntry({ path, size: bytes.length }));
  const writeWaiting = async () => {
    for (let next = waiting.shift(); next; next = waiting.shift()) await api.writeFile(`${folder}/${next[0]}`, next[1]);
  };
  // A failure is passed on only when no write is under way, so that none lands in the folder as it is being removed.
  const outcomes = await Promise.allSettled(Array.from({ length: WRITES_AT_ONCE }, writeWaiting));
  const failure = outcomes.find((outcome) => outcome.status === "rejected");
  if (failure) throw failure.reason;
}

/**
 * @param {NativeFsApi} api
 * @param {string} packageId
 */
const freeIdFor = async (api, packageId) =>
  (await _readRegistry(api)).has(packageId) ? `${packageId}-imported-${Date.now()}` : packageId;

/**
 * Checks a package and installs it, and answers the pack's id.
 *
 * @param {NativeFsApi} api
 * @param {string | null} targetId the pack to replace or a new id; without one the package keeps its own when free
 * @param {PackageFiles} files
 * @param {string} displayName
 * @param {InstallOptions} options
 */
export async function installPackage(api, targetId, files, displayName, options) {
  const { quiz, manifest, packageId } = checkPackage(files);
  if (targetId) {
    refuseBundledId(targetId);
    requireSafePackId(targetId);
  }
  const id = targetId || (await freeIdFor(api, packageId));

  removeRunTimeFieldsOfPack(quiz);
  const { strToU8 } = window.fflate;
  const storedFiles = new Map(files)
    .set("quiz.json", strToU8(indentedJson(quiz)))
    .set("manifest.json", strToU8(indentedJson({ ...manifest, id })));

  const isOfficial = options.official === true;
  /** @type {PackRegistryEntry} */
  const entry = {
    id,
    ...detailsOf({ name: displayName }, quiz, manifest),
    ...countsOf(quiz),
    packVersion: manifest.packVersion || null,
    source: isOfficial ? "official" : "local",
    isReadonly: isOfficial,
  };
  await installPack(api, id, async (folder) => {
    await writeEntries(api, folder, storedFiles);
    return entry;
  });
  return id;
}
