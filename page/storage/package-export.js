/** @import { NativeFsApi } from "./native-fs-api.js" */
import { textOf } from "../base/text.js";
import { filesBelow } from "./files.js";
import { indentedJson, isRecord } from "./json.js";
import { MEDIA_PREFIX, storedReference } from "./media-reference.js";
import { mediaFolder, readQuizFile } from "./pack-folder.js";
import { detailsOf, manifestOf, metadataOf, removeRunTimeFields } from "./pack-records.js";
import { checkPackage } from "./package-checks.js";
import { isMacMetadata } from "./package-layout.js";
import { MAX_BYTES, MAX_FILES } from "./package-limits.js";

/** @param {QuizPack} pack */
function defaultFileName(pack) {
  const words = (textOf(pack.name) || pack.id).toLowerCase().replace(/[^a-z0-9\s-]/g, "");
  return `${words.replace(/\s+/g, "-")}.kqquiz`;
}

/**
 * Every file of the media folder, named by a question or not. Reading stops once the files are more or larger than a
 * package may hold, for the checks to refuse them: a pack can be far larger than the memory that the page may take.
 *
 * @param {NativeFsApi} api
 * @param {string} id
 */
async function readMedia(api, id) {
  /** @type {PackageFiles} */
  const media = new Map();
  const folder = mediaFolder(id);
  if (!(await api.exists(folder))) return media;
  let total = 0;
  for (const path of await filesBelow(api, folder)) {
    if (isMacMetadata(path)) continue;
    const bytes = await api.readFile(`${folder}/${path}`);
    media.set(MEDIA_PREFIX + path, bytes);
    total += bytes.length;
    if (total > MAX_BYTES || media.size > MAX_FILES) break;
  }
  return media;
}

/**
 * @param {QuizQuestion} question as stored: one that is not a record is left for the checks to refuse
 * @param {PackageFiles} media
 */
function exportedQuestion(question, media) {
  if (!isRecord(question)) return question;
  removeRunTimeFields(question);
  question.media = storedReference(question.media, media);
  return question;
}

/**
 * @param {NativeFsApi} api
 * @param {string} id
 * @param {QuizPack} pack fills in what the stored file lacks
 * @returns {Promise<PackageFiles>}
 */
async function packageFilesOf(api, id, pack) {
  const quiz = /** @type {QuizFile} */ (await readQuizFile(api, id));
  const media = await readMedia(api, id);

  const metadata = metadataOf({
    ...detailsOf(quiz, pack, { name: "KettleQuarry Quiz" }),
    packVersion: quiz.packVersion || pack.packVersion,
    questions: quiz.questions,
  });
  metadata.coverImage = storedReference(metadata.coverImage, media);
  // Named after its folder: an id that a package left in quiz.json could make the backup restore as another pack.
  const manifest = manifestOf(id, metadata);

  removeRunTimeFields(quiz);
  quiz.coverImage = storedReference(quiz.coverImage, media);
  quiz.questions = quiz.questions.map((question) => exportedQuestion(question, media));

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
