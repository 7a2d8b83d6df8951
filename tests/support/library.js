/** The pack library on a disk in memory, with the page-wide names that storage expects, and small packs to put in it. */
import * as fflate from "fflate";
import { NativeFsStorageDriver } from "../../page/storage/native-fs-driver.js";
import { StorageManager } from "../../page/storage/storage-manager.js";
import { DATA_DIRECTORY, MemoryDisk } from "./memory-disk.js";

/**
 * @param {Record<string, unknown>} [fields]
 * @returns {QuizQuestion}
 */
export const question = (fields) => ({ round: 1, type: "text", question: "Q?", answer: "A", media: "", ...fields });

/**
 * @param {string} name
 * @param {string} content
 */
export const pickedFile = (name, content) => /** @type {File} */ (Object.assign(new Blob([content]), { name }));

/**
 * A question with a picture just picked in the editor, which proposes a path that storage does not use.
 * @param {string} name
 * @param {string} content
 */
export const pictureQuestion = (name, content) =>
  question({
    type: "image",
    media: `media/pack/${name}`,
    _tempFile: pickedFile(name, content),
    _tempObjectUrl: "blob:1",
  });

/**
 * A valid package, but for what the arguments change.
 * @param {{manifest?: object, quiz?: object, files?: Record<string, string | Uint8Array>}} [changes]
 * @returns {PackageFiles}
 */
export function packageFiles({ manifest, quiz, files } = {}) {
  const contents = {
    "manifest.json": JSON.stringify({ formatVersion: 1, type: "kqquiz", id: "night", name: "Night", ...manifest }),
    "quiz.json": JSON.stringify({ name: "Night", questions: [question()], ...quiz }),
    ...files,
  };
  return new Map(Object.entries(contents).map(([path, content]) => [path, Buffer.from(content)]));
}

/**
 * Starts the application's storage on a disk. What it writes to the console is kept in `logged`.
 * @param {MemoryDisk} disk
 */
export async function openLibrary(disk = new MemoryDisk()) {
  const keys = new Map([["triviaNight.nativeMigrated", "v1"]]);
  /** @type {unknown[]} */
  const logged = [];
  const saveDialog = { answer: /** @type {string | null} */ ("/out.kqquiz"), asked: /** @type {any[]} */ ([]) };
  const bridge = /** @type {any} */ ({
    fs: disk.fs,
    invoke: async () => DATA_DIRECTORY,
    pathToUrl: (/** @type {string} */ path) => `asset://localhost${path}`,
    dialog: {
      async save(/** @type {object} */ options) {
        saveDialog.asked.push(options);
        return saveDialog.answer;
      },
    },
  });
  const bundled = (/** @type {string} */ name) => ({ name, tags: ["built in"], questions: [question()] });
  Object.assign(globalThis, {
    window: { fflate, NativeBridge: bridge, BUNDLED_PACKS: { default: bundled("Showcase"), music: bundled("Pub") } },
    localStorage: { getItem: keys.get.bind(keys), setItem: keys.set.bind(keys) },
  });
  console.log = console.warn = console.error = (message) => logged.push(message);

  const storage = new StorageManager(new NativeFsStorageDriver(bridge));
  await storage.init();
  return { storage, disk, keys, logged, saveDialog };
}

/**
 * The ids of the listed packs that are not built in.
 * @param {StorageManager} storage
 */
export const storedIds = async (storage) =>
  [...(await storage.listQuizzes())].filter(([, { source }]) => source !== "bundled").map(([id]) => id);
