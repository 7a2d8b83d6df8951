/** @import { NativeFsApi } from "./native-fs-api.js" */
import { isSafePackId, namesPackFolder } from "../packs/pack-id.js";
import { _writeAtomic, restoreBackup } from "./files.js";
import { indentedJson, parseRecord } from "./json.js";

export const QUIZZES_FOLDER = "quizzes";

/** @param {string} id */
export const packFolder = (id) => `${QUIZZES_FOLDER}/${id}`;

/** @param {string} id */
export const mediaFolder = (id) => `${packFolder(id)}/media`;

/** @param {string} id */
export const quizFilePath = (id) => `${packFolder(id)}/quiz.json`;

/** @param {string} id */
export function requireSafePackId(id) {
  if (!isSafePackId(id)) throw new Error('A pack ID cannot be empty or ".", nor contain "/", "\\" or "..".');
}

/**
 * A pack's `quiz.json`, or null when it has none. One that an interrupted save left as a backup is put back first.
 *
 * @param {NativeFsApi} api
 * @param {string} id
 */
export async function readQuizFile(api, id) {
  if (!namesPackFolder(id)) return null;
  const path = quizFilePath(id);
  const isThere = (await api.exists(path)) || (isSafePackId(id) && (await restoreBackup(api, path)));
  return isThere ? /** @type {QuizFile} */ (parseRecord(await api.readTextFile(path))) : null;
}

/**
 * @param {NativeFsApi} api
 * @param {string} id
 * @param {QuizFile} quiz
 */
export const writeQuizFile = (api, id, quiz) => _writeAtomic(api, quizFilePath(id), indentedJson(quiz));

/**
 * @param {NativeFsApi} api
 * @param {PackManifest} manifest
 */
export const writeManifest = (api, manifest) =>
  _writeAtomic(api, `${packFolder(manifest.id)}/manifest.json`, indentedJson(manifest));
