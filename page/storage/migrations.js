/**
 * One-way moves of the packs of earlier versions. Each copies and never deletes, passes over packs that have arrived
 * already, and sets its flag last, so one that fails simply runs again at the next start.
 */
/** @import { PackDatabase } from "./pack-database.js" */
import { readKey, readTextList, writeKey } from "../base/key-value.js";
import { isSafePackId } from "../packs/pack-id.js";
import { parseRecord } from "./json.js";
import { isFileReference, sanitizeRelativeMediaPath } from "./media-reference.js";
import { detailsOf } from "./pack-records.js";

const LEGACY_PACKS_KEY = "triviaNight.customPacks";
const IN_DATABASE_KEY = "triviaNight.migratedToIDB";
const IN_FOLDERS_KEY = "triviaNight.nativeMigrated";
const FOLDERS_VERSION = "v1";
/** The ids of the browser database's packs that have come into pack folders, whatever has become of them since. */
const CARRIED_PACKS_KEY = "triviaNight.nativeMigratedPacks";

/**
 * From the key-value store into the browser database.
 *
 * @param {PackDatabase} database
 */
export async function _migrateFromLocalStorage(database) {
  if (readKey(IN_DATABASE_KEY)) return;
  try {
    for (const [id, pack] of Object.entries(parseRecord(readKey(LEGACY_PACKS_KEY) || "{}"))) {
      if (await database.get("registry", id)) continue;
      const { name, theme } = detailsOf(pack);
      await database.put({
        registry: { id, name, theme, source: "local" },
        quizzes: { id, questions: pack.questions },
      });
    }
    writeKey(IN_DATABASE_KEY, "true");
    console.log("Successfully migrated custom packs to IndexedDB.");
  } catch (error) {
    console.error("Migration from localStorage failed:", error);
  }
}

/**
 * A pack as the file library can store it: under an id that names a folder, and without media references, which name
 * no file in a pack folder that is only now being made. Data: URIs come along inside the questions.
 *
 * @param {string} id
 * @param {QuizPack} pack
 * @param {LibraryRegistry} arrived
 * @returns {{id: string, pack: QuizPack, leftBehind: string[]}}
 */
function storableFormOf(id, pack, arrived) {
  /** @type {string[]} */
  const leftBehind = [];
  /** @param {string} reference */
  const kept = (reference) => {
    if (!isFileReference(sanitizeRelativeMediaPath(reference))) return reference;
    leftBehind.push(reference);
    return "";
  };
  const coverImage = kept(pack.coverImage);
  // An entry that is no question stays as it is: reading a pack passes over it.
  const questions = (Array.isArray(pack.questions) ? pack.questions : []).map((question) =>
    question && typeof question === "object" ? { ...question, media: kept(question.media) } : question,
  );
  let storedId = id;
  if (!isSafePackId(storedId)) {
    const safeForm = id.replace(/[/\\]/g, "-").replace(/\.(?=\.)/g, "_") || "migrated";
    storedId = safeForm;
    for (let number = 2; !isSafePackId(storedId) || arrived.has(storedId); number++) storedId = `${safeForm}-${number}`;
  }
  return { id: storedId, pack: { ...pack, coverImage, questions }, leftBehind };
}

/**
 * From the browser database into pack folders. Each pack comes over once: the ids of those that came are kept, so one
 * that the user deletes afterwards stays deleted. A pack that the file library cannot store as it is comes in the form
 * it can, and the console says what stayed behind. A failure that may pass, such as a full disk, is tried again at the
 * next start without holding back the packs after it.
 *
 * @param {StorageDriver} browserDriver not yet opened
 * @param {StorageDriver} fileDriver
 */
export async function migrateToPackFolders(browserDriver, fileDriver) {
  if (readKey(IN_FOLDERS_KEY) === FOLDERS_VERSION) return;
  console.log("Migrating custom packs to native storage...");
  try {
    await browserDriver.init();
    const browserPacks = await browserDriver.listQuizzes();
    const arrived = await fileDriver.listQuizzes();
    const carried = new Set(readTextList(CARRIED_PACKS_KEY));
    const noteCarried = (/** @type {string} */ id) => writeKey(CARRIED_PACKS_KEY, JSON.stringify([...carried.add(id)]));
    let hasFailed = false;
    for (const [id, { source }] of browserPacks) {
      if (source !== "local" || carried.has(id)) continue;
      if (arrived.has(id)) {
        noteCarried(id);
        continue;
      }
      try {
        const browserPack = await browserDriver.getQuiz(id);
        if (!browserPack) continue;
        const storable = storableFormOf(id, browserPack, arrived);
        await fileDriver.saveQuiz(storable.id, storable.pack);
        arrived.set(storable.id, /** @type {PackRegistryEntry} */ ({ id: storable.id }));
        noteCarried(id);
        if (storable.id !== id)
          console.warn(`Migrated pack "${id}" as "${storable.id}": a pack ID cannot hold "/", "\\" or "..".`);
        if (storable.leftBehind.length > 0) {
          console.warn(`Migrated pack "${id}" without the media that name no file: ${storable.leftBehind.join(", ")}`);
        }
      } catch (error) {
        console.error("Migration failed:", error);
        hasFailed = true;
      }
    }
    if (hasFailed) return;
    writeKey(IN_FOLDERS_KEY, FOLDERS_VERSION);
    console.log("Migration successful.");
  } catch (error) {
    console.error("Migration failed:", error);
  }
}
