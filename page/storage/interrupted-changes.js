/**
 * A save writes a pack's `quiz.json` and then its registry entry, and a reader takes the entry's name and cover over the
 * file's; a delete removes a folder file by file. Stopped half-way, either would leave a pack that mixes two versions
 * or names files that are gone. So each leaves a trace first, from which the next change, or the next start, carries
 * it to its end.
 */
/** @import { NativeFsApi } from "./native-fs-api.js" */
import { crc32 } from "./crc32.js";
import { _writeAtomic, restoreBackup } from "./files.js";
import { undoUnfinishedInstall } from "./install-transaction.js";
import { indentedJson, JsonLayout } from "./json.js";
import { packFolder, quizFilePath, writeManifest } from "./pack-folder.js";
import { _readRegistry, removeRegistryEntry, writeRegistry } from "./registry.js";

const SAVE_FOLDER = "tmp_save";
const SAVE_NOTE = `${SAVE_FOLDER}/after.json`;
/** Holds the folders of packs being deleted, under their ids. */
const DELETE_FOLDER = "tmp_delete";

/** @typedef {{id: string, quizFile: number, entry: PackRegistryEntry, manifest: PackManifest}} SaveNote */

/** @param {string} text */
const fingerprintOf = (text) => crc32(new TextEncoder().encode(text));

/**
 * Once the new `quiz.json` is in place, the save is as good as done: its manifest and entry follow from the note.
 * Before that, the pack is still wholly the old one.
 *
 * @param {NativeFsApi} api
 * @param {SaveNote} note
 */
async function completeSave(api, { id, quizFile, entry, manifest }) {
  const path = quizFilePath(id);
  const isThere = (await api.exists(path)) || (await restoreBackup(api, path));
  if (!isThere || fingerprintOf(await api.readTextFile(path)) !== quizFile) return;
  await writeManifest(api, manifest);
  const registry = await _readRegistry(api);
  if (JSON.stringify(registry.get(id)) !== JSON.stringify(entry)) {
    await writeRegistry(api, registry.set(id, entry), JsonLayout.compact);
  }
}

/**
 * Writes a pack's `quiz.json`, `manifest.json` and registry entry so that a reader finds all three new or all old.
 *
 * @param {NativeFsApi} api
 * @param {QuizFile} quiz
 * @param {PackRegistryEntry} entry
 * @param {PackManifest} manifest
 */
export async function writeSavedPack(api, quiz, entry, manifest) {
  const text = indentedJson(quiz);
  /** @type {SaveNote} */
  const note = { id: entry.id, quizFile: fingerprintOf(text), entry, manifest };
  try {
    await api.mkdir(SAVE_FOLDER);
    await _writeAtomic(api, SAVE_NOTE, JSON.stringify(note));
    await _writeAtomic(api, quizFilePath(entry.id), text);
    await completeSave(api, note);
    await api.remove(SAVE_FOLDER, true);
  } finally {
    // After a failure, whatever part of the save is in place is completed or left as it was.
    await finishUnfinishedSave(api).catch((error) => console.error("Failed to finish an interrupted save:", error));
  }
}

/**
 * @param {string} text
 * @returns {SaveNote | null}
 */
function parseNote(text) {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

/** @param {NativeFsApi} api */
async function finishUnfinishedSave(api) {
  if (!(await api.exists(SAVE_FOLDER))) return;
  if (await api.exists(SAVE_NOTE)) {
    const note = parseNote(await api.readTextFile(SAVE_NOTE));
    // The note is written whole or not at all; one that can't be read, garbled on the disk, would otherwise hold up
    // every later change, so the pack is left as it is.
    if (note) await completeSave(api, note);
    else console.error("An interrupted save's note could not be read; the pack stays as it is.");
  }
  await api.remove(SAVE_FOLDER, true);
}

/**
 * Moves the pack's folder out of the library in one step, then drops its entry, then its files.
 *
 * @param {NativeFsApi} api
 * @param {string} id safe
 */
export async function deletePackFolder(api, id) {
  if (!(await api.exists(packFolder(id)))) return;
  await api.mkdir(DELETE_FOLDER);
  await api.rename(packFolder(id), `${DELETE_FOLDER}/${id}`);
  await finishUnfinishedDelete(api);
}

/** @param {NativeFsApi} api */
async function finishUnfinishedDelete(api) {
  if (!(await api.exists(DELETE_FOLDER))) return;
  for (const { name } of await api.readDir(DELETE_FOLDER)) await removeRegistryEntry(api, name);
  await api.remove(DELETE_FOLDER, true);
}

/**
 * Carries every change that did not finish to its end, or undoes it. It must succeed before anything else changes the
 * library.
 *
 * @param {NativeFsApi} api
 */
export async function settleInterruptedChanges(api) {
  await undoUnfinishedInstall(api);
  await finishUnfinishedSave(api);
  await finishUnfinishedDelete(api);
}
