/**
 * One-way moves of the packs of earlier versions. Each copies and never deletes, passes over packs that have arrived
 * already, and sets its flag last, so one that fails simply runs again at the next start.
 */
/** @import { PackDatabase } from "./pack-database.js" */
import { readKey, writeKey } from "../base/key-value.js";
import { parseRecord } from "./json.js";
import { detailsOf } from "./pack-records.js";

const LEGACY_PACKS_KEY = "triviaNight.customPacks";
const IN_DATABASE_KEY = "triviaNight.migratedToIDB";
const IN_FOLDERS_KEY = "triviaNight.nativeMigrated";
const FOLDERS_VERSION = "v1";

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
 * From the browser database into pack folders. A pack that cannot be copied, such as one whose id no folder may have,
 * waits for the next start without holding back the packs after it.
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
    let hasFailed = false;
    for (const [id, { source }] of browserPacks) {
      if (source !== "local" || arrived.has(id)) continue;
      try {
        const pack = await browserDriver.getQuiz(id);
        if (pack) await fileDriver.saveQuiz(id, pack);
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
