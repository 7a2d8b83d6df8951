import { readTextList, writeKey } from "../base/key-value.js";
import { bundledEntries, bundledPack, isBundledId } from "./bundled-packs.js";

const FAVORITES_KEY = "kq_favorites";

/** @param {PackRegistryEntry | undefined} entry */
const isProtected = (entry) => entry?.isReadonly || entry?.source === "official" || entry?.source === "bundled";

/**
 * The page's one way to the pack library: the built-in packs, the driver's packs and the favourites. Nothing is cached,
 * and every answer is the caller's own.
 */
export class StorageManager {
  /** @type {Promise<unknown>} */
  #lastTurn = Promise.resolve();

  /** @param {StorageDriver} driver */
  constructor(driver) {
    this.driver = driver;
  }

  init() {
    return this.#inTurn(() => this.driver.init());
  }

  /** Every pack, the built-in ones first. */
  listQuizzes() {
    return this.#inTurn(() => this.#list());
  }

  /**
   * @param {string} id
   * @returns {Promise<QuizPack | null>}
   */
  getQuiz(id) {
    return this.#inTurn(async () => (isBundledId(id) ? bundledPack(id) : this.driver.getQuiz(id)));
  }

  /**
   * @param {string} id
   * @param {PackData} packData
   */
  saveQuiz(id, packData) {
    return this.#inTurn(async () => {
      if (isBundledId(id) || isProtected((await this.#list()).get(id))) {
        throw new Error("Official KettleQuarry packs cannot be modified.");
      }
      await this.driver.saveQuiz(id, packData);
    });
  }

  /** @param {string} id */
  deleteQuiz(id) {
    return this.#inTurn(async () => {
      if (isBundledId(id)) throw new Error("Cannot delete a bundled quiz pack.");
      await this.driver.deleteQuiz(id);
    });
  }

  /** @param {string} id */
  async toggleFavorite(id) {
    const favorites = readTextList(FAVORITES_KEY);
    const toggled = favorites.includes(id) ? favorites.filter((other) => other !== id) : [...favorites, id];
    writeKey(FAVORITES_KEY, JSON.stringify(toggled));
  }

  /**
   * @param {string} id
   * @returns {Promise<boolean | undefined>} true when the package was written
   */
  exportKQQuiz(id) {
    return this.#inTurn(async () => {
      if (isBundledId(id)) throw new Error("Official KettleQuarry packs cannot be exported, copied or edited.");
      if (this.driver.exportKQQuiz) return this.driver.exportKQQuiz(id);
      window.alert("Exporting KQQuiz is only supported in the desktop app.");
      return undefined;
    });
  }

  /**
   * Installs a package and answers the pack's id.
   *
   * @param {string | null} id the pack to replace or a new id; null keeps the package's own when it is free
   * @param {PackageFiles} files
   * @param {string} name
   * @param {InstallOptions} options
   */
  saveKQQuizFromFiles(id, files, name, options = {}) {
    return this.#inTurn(async () => {
      if (!this.driver.saveKQQuizFromFiles) throw new Error("Importing .kqquiz is not supported in the web browser.");
      return this.driver.saveKQQuizFromFiles(id, files, name, options);
    });
  }

  /**
   * @param {string} id
   * @param {string | null} packVersion
   * @returns {Promise<boolean>} false when there is no such pack
   */
  markOfficialPack(id, packVersion = null) {
    return this.#inTurn(async () => this.driver.markOfficialPack?.(id, packVersion) ?? false);
  }

  /**
   * Runs an operation once all that were asked for earlier have ended. Reads wait too: they may rebuild the registry.
   *
   * @template Answer
   * @param {() => Promise<Answer>} operation
   */
  #inTurn(operation) {
    const turn = this.#lastTurn.then(operation);
    this.#lastTurn = turn.catch(() => {});
    return turn;
  }

  async #list() {
    const packs = bundledEntries();
    try {
      for (const [id, entry] of await this.driver.listQuizzes()) packs.set(id, entry);
    } catch (error) {
      console.error("StorageManager: Failed to list driver quizzes", error);
    }
    const favorites = new Set(readTextList(FAVORITES_KEY));
    for (const [id, entry] of packs) entry.isFavorite = favorites.has(id);
    return packs;
  }
}
