/**
 * An install changes a pack's folder and its registry entry, which no single rename can do. So it first notes how both
 * stood, and keeps the folder that it replaces beside that note. While the note exists the install can be undone: after
 * a failure, or at the start that follows a crash. Removing the note makes it final.
 */
/** @import { NativeFsApi } from "./native-fs-api.js" */
import { _writeAtomic, removeFolder } from "./files.js";
import { JsonLayout } from "./json.js";
import { packFolder } from "./pack-folder.js";
import { _readRegistry, removeRegistryEntry, writeRegistry } from "./registry.js";

const UNDO_FOLDER = "tmp_undo_import";
const NOTE_FILE = `${UNDO_FOLDER}/before.json`;
const REPLACED_PACK = `${UNDO_FOLDER}/pack`;

/** @typedef {{id: string, hadFolder: boolean, entry?: PackRegistryEntry}} Note */

/** @param {string} id */
const stagingFolder = (id) => `tmp_import_${id}`;

/**
 * Each step can be repeated, since an undo may be interrupted too.
 *
 * @param {NativeFsApi} api
 * @param {Note} note
 */
async function restore(api, { id, hadFolder, entry }) {
  const isAside = await api.exists(REPLACED_PACK);
  if (isAside || !hadFolder) await removeFolder(api, packFolder(id));
  if (isAside) await api.rename(REPLACED_PACK, packFolder(id));
  await removeFolder(api, stagingFolder(id));

  if (!entry) return removeRegistryEntry(api, id);
  const registry = await _readRegistry(api);
  if (JSON.stringify(registry.get(id)) === JSON.stringify(entry)) return;
  await writeRegistry(api, registry.set(id, entry), JsonLayout.indented);
}

/**
 * Undoes the install that did not finish, if there is one. It must succeed before anything else changes the library,
 * or a later undo would take that change back too.
 *
 * @param {NativeFsApi} api
 */
export async function undoUnfinishedInstall(api) {
  if (!(await api.exists(UNDO_FOLDER))) return;
  if (await api.exists(NOTE_FILE)) await restore(api, JSON.parse(await api.readTextFile(NOTE_FILE)));
  await api.remove(UNDO_FOLDER, true);
}

/**
 * Puts a new folder and a new entry in a pack's place, both or neither.
 *
 * @param {NativeFsApi} api
 * @param {string} id
 * @param {(folder: string) => Promise<PackRegistryEntry>} fill writes the pack's files into an empty folder, and
 *   answers the pack's entry
 */
export async function installPack(api, id, fill) {
  const registry = await _readRegistry(api);
  /** @type {Note} */
  const note = { id, hadFolder: await api.exists(packFolder(id)), entry: registry.get(id) };
  try {
    await api.mkdir(UNDO_FOLDER);
    await _writeAtomic(api, NOTE_FILE, JSON.stringify(note));
    await removeFolder(api, stagingFolder(id));
    await api.mkdir(stagingFolder(id));
    const entry = await fill(stagingFolder(id));
    if (note.hadFolder) await api.rename(packFolder(id), REPLACED_PACK);
    await api.rename(stagingFolder(id), packFolder(id));
    await writeRegistry(api, registry.set(id, entry), JsonLayout.indented);
    await api.remove(NOTE_FILE);
  } finally {
    // With the note gone, this only clears the replaced pack away.
    await undoUnfinishedInstall(api).catch((error) => console.error("Failed to clean up after an install:", error));
  }
}
