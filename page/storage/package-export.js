/** @import { NativeFsApi } from "./native-fs-api.js" */
import { textOf } from "../base/text.js";
import { filesBelow } from "./files.js";
import { indentedJson } from "./json.js";
import { MEDIA_PREFIX, storedReference } from "./media-reference.js";
import { mediaFolder, readQuizFile } from "./pack-folder.js";
import { detailsOf, manifestOf, metadataOf, removeRunTimeFieldsOfPack } from "./pack-records.js";
import { checkPackage } from "./package-checks.js";
import { isMacMetadata } from "./package-layout.js";

/** @param {QuizPack} pack */
function defaultFileName(pack) {
  const words = (textOf(pack.name) || pack.id).toLowerCase().replace(/[^a-z0-9\s-]/g, "");
  return `${words.replace(/\s+/g, "-")}.kqquiz`;
}

/**
 * Every file of the media folder, named by a question or not.
 *
 * @param {NativeFsApi} api
 * @param {string} id
 */
async function readMedia(api, id) {
  /** @type {PackageFiles} */
  const media = new Map();
  const folder = mediaFolder(id);
  if (!(await api.exists(folder))) return media;
  for (const path of await filesBelow(api, folder)) {
    if (!isMacMetadata(path)) media.set(MEDIA_PREFIX + path, await api.readFile(`${folder}/${path}`));
  }
  return media;
}

/**
 * @param {NativeFsApi} api
 * @param {string} id
 * @param {QuizPack} pack fills in what the stored file lacks
 * @returns {Promise<PackageFiles>}
 */
async function packageFilesOf(api, id, pack) {
  const quiz = /** @type {QuizFile & {id?: string}} */ (await readQuizFile(api, id));
  const media = await readMedia(api, id);

  const metadata = metadataOf({
    ...detailsOf(quiz, pack, { name: "KettleQuarry Quiz" }),
    packVersion: quiz.packVersion || pack.packVersion,
    questions: quiz.questions,
  });
  metadata.coverImage = storedReference(metadata.coverImage, media);
  const manifest = manifestOf(quiz.id || id, metadata);

  removeRunTimeFieldsOfPack(quiz);
  quiz.coverImage = storedReference(quiz.coverImage, media);
  for (const question of quiz.questions) question.media = storedReference(question.media, media);

  const { strToU8 } = window.fflate;
  return new Map([
    ["manifest.json", strToU8(indentedJson(manifest))],
    ["quiz.json", strToU8(indentedJson(quiz))],
    ...media,
  ]);
}

/**
 * Writes a stored pack as a package where the user chooses, and answers false when they cancel. A pack that could not
 * be installed again is refused before they are asked.
 *
 * @param {NativeBridge} bridge
 * @param {NativeFsApi} api
 * @param {string} id
 * @param {QuizPack} pack
 */
export async function exportPackage(bridge, api, id, pack) {
  const files = await packageFilesOf(api, id, pack);
  checkPackage(files);

  const path = await bridge.dialog.save({
    title: "Export KettleQuarry Pack",
    defaultPath: defaultFileName(pack),
    filters: [{ name: "KettleQuarry Pack", extensions: ["kqquiz"] }],
  });
  if (!path) return false;
  await bridge.fs.writeFile(path, window.fflate.zipSync(Object.fromEntries(files)));
  return true;
}
