/** A file service in memory that is as strict as the real one, and that can be made to fail or to stop dead. */
import { posix } from "node:path";

export const DATA_DIRECTORY = "/data";

/** @typedef {{at: number, kind: "fails" | "stops dead"}} Fault The operation is counted from 1. */

export class MemoryDisk {
  /** @type {Map<string, Uint8Array | null>} Absolute path to bytes, or to null for a folder. */
  entries;
  /** @type {Fault | null} */
  #fault = null;
  #operations = 0;

  /** @param {Iterable<[string, Uint8Array | null]>} entries */
  constructor(
    entries = [
      ["/", null],
      [DATA_DIRECTORY, null],
    ],
  ) {
    this.entries = new Map(entries);
  }

  /** The disk as a restart would find it. */
  copy() {
    return new MemoryDisk(this.entries);
  }

  /** @param {Fault} fault */
  plan(fault) {
    this.#fault = fault;
    this.#operations = 0;
  }

  get hasFaulted() {
    return this.#fault !== null && this.#operations >= this.#fault.at;
  }

  /** @param {string} path absolute, or relative to the data directory, as in the methods below */
  bytes(path) {
    const bytes = this.entries.get(posix.resolve(DATA_DIRECTORY, path));
    if (!bytes) throw `No such file: ${path}`;
    return bytes;
  }

  /** @param {string} path */
  text(path) {
    return Buffer.from(this.bytes(path)).toString();
  }

  /** @param {string} path */
  json(path) {
    return JSON.parse(this.text(path));
  }

  /** @param {string} folder */
  names(folder) {
    const absolute = posix.resolve(DATA_DIRECTORY, folder);
    const children = this.#below(absolute).filter((path) => posix.dirname(path) === absolute);
    return children.map((path) => posix.basename(path)).sort();
  }

  /**
   * @param {string} path
   * @param {string | Uint8Array} content
   */
  put(path, content) {
    const absolute = posix.resolve(DATA_DIRECTORY, path);
    this.#makeFolder(posix.dirname(absolute));
    this.entries.set(absolute, Buffer.from(content));
  }

  /** @param {string} path */
  delete(path) {
    const absolute = posix.resolve(DATA_DIRECTORY, path);
    for (const doomed of [absolute, ...this.#below(absolute)]) this.entries.delete(doomed);
  }

  /** @type {NativeBridge["fs"]} */
  fs = {
    exists: (path) => this.#operate(path, (at) => this.entries.has(at)),
    stat: (path) => this.#operate(path, (at) => ({ size: this.bytes(at).length, isFile: true, isDirectory: false })),
    mkdir: (path) => this.#operate(path, (at) => this.#makeFolder(at)),
    readDir: (path) =>
      this.#operate(path, (at) => {
        this.#requireFolder(at);
        return this.names(at).map((name) => ({ name, isDirectory: this.entries.get(`${at}/${name}`) === null }));
      }),
    readFile: (path) => this.#operate(path, (at) => new Uint8Array(this.bytes(at))),
    readTextFile: (path) => this.#operate(path, (at) => this.text(at)),
    writeFile: (path, bytes) =>
      this.#operate(
        path,
        (at) => this.#write(at, bytes),
        (at) => this.#write(at, bytes.subarray(0, bytes.length / 2)),
      ),
    writeTextFile: (path, text) => this.fs.writeFile(path, Buffer.from(text)),
    rename: (oldPath, newPath) =>
      this.#operate(oldPath, (at) => this.#move(at, posix.resolve(DATA_DIRECTORY, newPath))),
    remove: (path, options) =>
      this.#operate(
        path,
        (at) => {
          if (!this.entries.has(at) || (!options?.recursive && this.#below(at).length > 0)) throw `Cannot remove ${at}`;
          this.delete(at);
        },
        (at) => this.entries.delete(this.#below(at).find((path) => this.entries.get(path)) ?? ""),
      ),
  };

  /**
   * @template Answer
   * @param {string} path
   * @param {(absolute: string) => Answer} whole
   * @param {(absolute: string) => void} [half] what is done of the operation when the fault strikes it
   */
  async #operate(path, whole, half) {
    const absolute = posix.resolve(DATA_DIRECTORY, path);
    const isStruck = ++this.#operations === this.#fault?.at;
    if (isStruck) half?.(absolute);
    if (isStruck || (this.hasFaulted && this.#fault?.kind === "stops dead")) throw "The disk failed.";
    return whole(absolute);
  }

  /** @param {string} folder */
  #below(folder) {
    return [...this.entries.keys()].filter((path) => path.startsWith(`${folder}/`));
  }

  /** @param {string} path */
  #requireFolder(path) {
    if (this.entries.get(path) !== null) throw `No such folder: ${path}`;
  }

  /** @param {string} path */
  #makeFolder(path) {
    if (this.entries.has(path)) return this.#requireFolder(path);
    this.#makeFolder(posix.dirname(path));
    this.entries.set(path, null);
  }

  /**
   * @param {string} path
   * @param {Uint8Array} bytes
   */
  #write(path, bytes) {
    this.#requireFolder(posix.dirname(path));
    if (this.entries.get(path) === null) throw `Is a folder: ${path}`;
    this.entries.set(path, Buffer.from(bytes));
  }

  /**
   * @param {string} from
   * @param {string} to
   */
  #move(from, to) {
    this.#requireFolder(posix.dirname(to));
    if (!this.entries.has(from) || this.#below(to).length > 0) throw `Cannot move ${from} to ${to}`;
    for (const path of [from, ...this.#below(from)]) {
      this.entries.set(to + path.slice(from.length), this.entries.get(path) ?? null);
      this.entries.delete(path);
    }
  }
}
