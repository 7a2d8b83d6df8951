const STORE_NAMES = ["registry", "quizzes", "media"];

/**
 * A pack's two records: its entry in `registry`, and the one that holds its questions in `quizzes`.
 *
 * @typedef {{id: string} & Partial<QuizPack>} PackRecord
 * @typedef {{registry?: PackRecord, quizzes?: PackRecord}} PackRecords
 */

/**
 * @template Result
 * @param {IDBRequest<Result>} request
 * @returns {Promise<Result>}
 */
const resultOf = (request) =>
  new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

/** The browser's pack database, with promises in place of events. */
export class PackDatabase {
  #connection;

  /** @param {IDBDatabase} connection */
  constructor(connection) {
    this.#connection = connection;
  }

  /**
   * @param {string} name
   * @param {number} version
   */
  static async open(name, version) {
    const request = indexedDB.open(name, version);
    request.onupgradeneeded = () => {
      const connection = request.result;
      const missing = STORE_NAMES.filter((store) => !connection.objectStoreNames.contains(store));
      for (const store of missing) connection.createObjectStore(store, { keyPath: "id" });
    };
    return new PackDatabase(await resultOf(request));
  }

  /**
   * @param {keyof PackRecords} store
   * @param {string} id
   * @returns {Promise<PackRecord | undefined>}
   */
  get(store, id) {
    return resultOf(this.#connection.transaction(store).objectStore(store).get(id));
  }

  /**
   * @param {keyof PackRecords} store
   * @returns {Promise<PackRecord[]>} in the order of their ids
   */
  getAll(store) {
    return resultOf(this.#connection.transaction(store).objectStore(store).getAll());
  }

  /** @param {PackRecords} records */
  put({ registry, quizzes }) {
    return this.#change((transaction) => {
      if (registry) transaction.objectStore("registry").put(registry);
      if (quizzes) transaction.objectStore("quizzes").put(quizzes);
    });
  }

  /** @param {string} id */
  delete(id) {
    return this.#change((transaction) => {
      transaction.objectStore("registry").delete(id);
      transaction.objectStore("quizzes").delete(id);
    });
  }

  /**
   * One transaction changes both records, so a pack is never listed without its questions. It answers when the
   * transaction is complete: a full disk shows only then.
   *
   * @param {(transaction: IDBTransaction) => void} makeRequests
   * @returns {Promise<void>}
   */
  #change(makeRequests) {
    return new Promise((resolve, reject) => {
      const transaction = this.#connection.transaction(["registry", "quizzes"], "readwrite");
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error);
      try {
        makeRequests(transaction);
      } catch (error) {
        transaction.abort();
        reject(error);
      }
    });
  }
}
