import { countsOf } from "../packs/counts.js";
import { _migrateFromLocalStorage } from "./migrations.js";
import { PackDatabase } from "./pack-database.js";
import { lacksCounts, markedOfficial, metadataOf } from "./pack-records.js";
import { PendingSave } from "./pending-save.js";

/**
 * @param {File} file
 * @returns {Promise<string>}
 */
const dataUriOf = (file) =>
  new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });

/**
 * Keeps the packs in IndexedDB, their pictures and sounds as data: URIs, when the page runs in a plain browser.
 *
 * @implements {StorageDriver}
 */
export class BrowserStorageDriver {
  dbName = "KettleQuarryDB";
  dbVersion = 1;
  /** @type {PackDatabase | null} */
  db = null;

  get #database() {
    if (!this.db) throw new Error("The pack database is not open.");
    return this.db;
  }

  async init() {
    try {
      this.db = await PackDatabase.open(this.dbName, this.dbVersion);
    } catch (error) {
      console.error("IndexedDB error:", error);
      throw error;
    }
    await _migrateFromLocalStorage(this.db);
  }

  async listQuizzes() {
    const entries = await this.#database.getAll("registry");
    for (const entry of entries.filter(lacksCounts)) {
      const quiz = await this.#database.get("quizzes", entry.id);
      if (Array.isArray(quiz?.questions)) await this.#database.put({ registry: Object.assign(entry, countsOf(quiz)) });
    }
    return /** @type {LibraryRegistry} */ (new Map(entries.map((entry) => [entry.id, entry])));
  }

  /** @param {string} id */
  async getQuiz(id) {
    const records = await this.#recordsOf(id);
    return records && /** @type {QuizPack} */ ({ ...records.registry, questions: records.quizzes.questions });
  }

  /**
   * @param {string} id
   * @param {PackData} packData
   */
  async saveQuiz(id, packData) {
    const save = new PendingSave(packData);
    for (const slot of save.slots) {
      if (slot.pickedFile) slot.reference = await dataUriOf(slot.pickedFile);
    }
    const pack = save.storedForm();
    /** @type {PackRegistryEntry} */
    const entry = { id, ...metadataOf(pack), source: "local" };
    await this.#database.put({ registry: entry, quizzes: { ...entry, questions: pack.questions } });
    save.finish();
  }

  /** @param {string} id */
  async deleteQuiz(id) {
    await this.#database.delete(id);
  }

  /**
   * @param {string} id
   * @param {string | null} packVersion
   */
  async markOfficialPack(id, packVersion) {
    const records = await this.#recordsOf(id);
    if (!records) return false;
    await this.#database.put({
      registry: markedOfficial(records.registry, packVersion),
      quizzes: markedOfficial(records.quizzes, packVersion),
    });
    return true;
  }

  /** @param {string} id */
  async #recordsOf(id) {
    const registry = await this.#database.get("registry", id);
    const quizzes = await this.#database.get("quizzes", id);
    return registry && quizzes ? { registry, quizzes } : null;
  }
}
