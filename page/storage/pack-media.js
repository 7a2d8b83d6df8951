/** @import { NativeFsApi } from "./native-fs-api.js" */
/** @import { MediaSlot } from "./pending-save.js" */
import { _copyDirectoryRecursive, ensureFolder, filesBelow } from "./files.js";
import {
  isFileReference,
  MEDIA_PREFIX,
  safeFileName,
  sanitizeRelativeMediaPath,
  storedReference,
} from "./media-reference.js";
import { mediaFolder } from "./pack-folder.js";

/** @param {string} folder a pack's folder, or the folder where a pack is being put together */
const mediaIn = (folder) => `${folder}/media`;

/**
 * @param {Uint8Array} first
 * @param {Uint8Array} second
 */
const areSameBytes = (first, second) =>
  first.length === second.length && first.every((byte, index) => byte === second[index]);

/**
 * "photo.png", then "photo-2.png", "photo-3.png", …
 *
 * @param {string} name
 * @param {number} number
 */
const numberedName = (name, number) => (number === 1 ? name : name.replace(/(\.[^.]*)?$/, `-${number}$1`));

/**
 * Copies the media of the pack that this one was made from.
 *
 * @param {NativeFsApi} api
 * @param {string} sourceId
 * @param {string} folder
 * @param {MediaSlot[]} slots
 */
export async function copyMedia(api, sourceId, folder, slots) {
  if (await api.exists(mediaFolder(sourceId))) {
    await _copyDirectoryRecursive(api, mediaFolder(sourceId), mediaIn(folder));
    return;
  }
  // A move that was cut off once its old pack had gone brought the media along already.
  const packFiles = new Set(await filesBelow(api, folder));
  const lacksFile = (/** @type {MediaSlot} */ { reference, pickedFile }) =>
    !pickedFile &&
    isFileReference(sanitizeRelativeMediaPath(reference)) &&
    !packFiles.has(storedReference(reference, packFiles));
  if (slots.some(lacksFile)) throw new Error(`Cannot copy quiz media: source folder for ${sourceId} is missing.`);
}

/**
 * Stores bytes under a name, numbered when other bytes have that name. Nothing is overwritten: another question may
 * name the file, and the pack as last saved needs it until this save is complete.
 *
 * @param {NativeFsApi} api
 * @param {string} folder
 * @param {Set<string>} packFiles gains the new file
 * @param {string} name
 * @param {Uint8Array} bytes
 */
async function storeFile(api, folder, packFiles, name, bytes) {
  for (let number = 1; ; number++) {
    const reference = MEDIA_PREFIX + numberedName(name, number);
    const path = `${folder}/${reference}`;
    if (!packFiles.has(reference)) {
      await ensureFolder(api, mediaIn(folder));
      await api.writeFile(path, bytes);
      packFiles.add(reference);
      return reference;
    }
    if (areSameBytes(bytes, await api.readFile(path))) return reference;
  }
}

/**
 * Stores the picked files, sets every slot to its stored reference, and fails when one of them names no file.
 *
 * @param {NativeFsApi} api
 * @param {string} folder
 * @param {MediaSlot[]} slots
 */
export async function storeMedia(api, folder, slots) {
  const packFiles = new Set(await filesBelow(api, folder));
  for (const slot of slots) {
    if (slot.pickedFile) {
      const name = (slot.role === "cover" ? "cover_" : "") + safeFileName(slot.pickedFile.name);
      slot.reference = await storeFile(
        api,
        folder,
        packFiles,
        name,
        new Uint8Array(await slot.pickedFile.arrayBuffer()),
      );
    } else {
      slot.reference = storedReference(slot.reference, packFiles);
    }
  }
  const missing = slots.find(({ reference }) => isFileReference(reference) && !packFiles.has(reference));
  if (missing) throw new Error(`Referenced media file is missing: ${missing.reference}`);
}

/**
 * Removes the files directly in the media folder that no slot names. A failure costs only disk space.
 *
 * @param {NativeFsApi} api
 * @param {string} folder
 * @param {MediaSlot[]} slots
 */
export async function pruneMedia(api, folder, slots) {
  const media = mediaIn(folder);
  const kept = new Set(slots.map(({ reference }) => reference));
  try {
    if (!(await api.exists(media))) return;
    for (const { name, isDirectory } of await api.readDir(media)) {
      if (!isDirectory && !kept.has(MEDIA_PREFIX + name)) await api.remove(`${media}/${name}`);
    }
  } catch (error) {
    console.error(`Failed to cleanup unreferenced media in ${media}:`, error);
  }
}
