/** @type {NativePathOptions} */
const IN_DATA_DIRECTORY = { baseDir: "appLocalData" };

/** The native file service, with every path relative to the app-local-data directory. */
export class NativeFsApi {
  /** @type {string | undefined} The directory's absolute path, once `init` has learned it. */
  appDataPath;
  #bridge;

  /** @param {NativeBridge} bridge */
  constructor(bridge) {
    this.#bridge = bridge;
  }

  async init() {
    try {
      this.appDataPath = await this.#bridge.invoke("get_app_local_data_dir");
    } catch (error) {
      console.warn("Could not get absolute appLocalDataDir", error);
    }
  }

  /** @param {string} path */
  exists(path) {
    return this.#bridge.fs.exists(path, IN_DATA_DIRECTORY);
  }

  /** @param {string} path */
  mkdir(path) {
    return this.#bridge.fs.mkdir(path, IN_DATA_DIRECTORY);
  }

  /** @param {string} path */
  readDir(path) {
    return this.#bridge.fs.readDir(path, IN_DATA_DIRECTORY);
  }

  /** @param {string} path */
  readFile(path) {
    return this.#bridge.fs.readFile(path, IN_DATA_DIRECTORY);
  }

  /** @param {string} path */
  readTextFile(path) {
    return this.#bridge.fs.readTextFile(path, IN_DATA_DIRECTORY);
  }

  /**
   * @param {string} path
   * @param {Uint8Array} bytes
   */
  writeFile(path, bytes) {
    return this.#bridge.fs.writeFile(path, bytes, IN_DATA_DIRECTORY);
  }

  /**
   * @param {string} path
   * @param {string} text
   */
  writeTextFile(path, text) {
    return this.#bridge.fs.writeTextFile(path, text, IN_DATA_DIRECTORY);
  }

  /**
   * @param {string} oldPath
   * @param {string} newPath
   */
  rename(oldPath, newPath) {
    return this.#bridge.fs.rename(oldPath, newPath, IN_DATA_DIRECTORY);
  }

  /** @param {string} path */
  remove(path, recursive = false) {
    return this.#bridge.fs.remove(path, { ...IN_DATA_DIRECTORY, recursive });
  }
}
