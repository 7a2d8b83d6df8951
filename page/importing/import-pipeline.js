/** The one way in for a pack file: a package or a CSV file, from the open dialog, a drop, the system or the catalogue. */
import { reasonOf } from "../base/failure.js";
import { textOf } from "../base/text.js";
import { isGameRunning } from "../host/state.js";
import { questionsFromCSV } from "../packs/csv.js";
import { formatQuizName } from "../packs/quiz-name.js";
import { readPackage } from "../storage/package-reader.js";
import { hideDialog, showDialog } from "../ui/dialog.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";
import { fileNameOf, freshPackId, isNameTaken, keptBothName } from "./pack-names.js";
import { MAX_QUESTION_FILE_BYTES, questionFileText, tooLarge } from "./question-file.js";

/**
 * @typedef {object} ImportRecord
 * @property {string} name
 * @property {boolean} isCSV
 * @property {QuizQuestion[]} [questions]
 * @property {string} [theme]
 * @property {string} [filePath]
 * @property {unknown} [packId] the manifest's id, as it stands
 * @property {PackageFiles} [files]
 * @property {boolean} [official]
 */

/**
 * The import that waits for the duplicate dialog, with the pack it clashes with and the caller who waits for it.
 * @typedef {{ record: ImportRecord, existingId: string, settle: (storedId: string | null) => void }} PendingImport
 */

/** @type {PendingImport | null} */
let pendingImportData = null;

const BUILT_IN_CLASH = "Official KettleQuarry packs cannot be imported as editable copies or replaced.";

/** @param {string} path */
async function readQuestionFile(path) {
  const { fs } = /** @type {NativeBridge} */ (window.NativeBridge);
  if ((await fs.stat(path)).size > MAX_QUESTION_FILE_BYTES) throw tooLarge();
  return questionFileText(await fs.readFile(path));
}

/**
 * @param {string} path
 * @param {{ official?: boolean }} options
 * @returns {Promise<ImportRecord>}
 */
async function readImport(path, options) {
  const lowerCased = path.toLowerCase();
  if (lowerCased.endsWith(".csv")) {
    const questions = questionsFromCSV(await readQuestionFile(path));
    const name = formatQuizName(fileNameOf(path).slice(0, -4));
    return { name, isCSV: true, questions, theme: "kettlequarry-classic", filePath: path };
  }
  if (lowerCased.endsWith(".kqquiz")) {
    const { name, packId, files } = await readPackage(path);
    return { name, isCSV: false, packId, files, official: options.official === true };
  }
  throw new Error("Unsupported file type. Please use .kqquiz or .csv");
}

/**
 * The stored pack that an import would be a second one of, if any. Clashing with a built-in pack is refused.
 * @param {ImportRecord} record
 * @param {LibraryRegistry} listing
 */
function duplicateOf(record, listing) {
  const packs = [...listing.values()];
  const lowerName = record.name.toLowerCase();
  const isBuiltInClash = packs.some(
    (pack) =>
      pack.source === "bundled" &&
      (textOf(pack.name).toLowerCase() === lowerName || (!record.isCSV && pack.id === record.packId)),
  );
  if (isBuiltInClash) throw new Error(BUILT_IN_CLASH);
  if (record.official) return listing.has(textOf(record.packId)) ? textOf(record.packId) : null;
  return packs.find((pack) => isNameTaken([pack], record.name))?.id ?? null;
}

/**
 * Stores an import under the target id, or for a package with an empty one under the id that storage chooses. A pack
 * imported while a quiz or a preview runs is stored and listed, but the game goes on with its own.
 * @param {ImportRecord} record
 * @param {string | null} targetId
 * @param {string} [name]
 * @returns {Promise<string | null>} the stored pack's id; null after a failure, which has been reported
 */
export async function executeImport(record, targetId, name) {
  const finalName = name || record.name;
  try {
    /** @type {string} */
    let storedId;
    if (record.isCSV) {
      storedId = targetId ?? freshPackId(await window.quizStorage.listQuizzes());
      const pack = { name: finalName, questions: record.questions ?? [], theme: record.theme };
      await window.quizStorage.saveQuiz(storedId, pack);
    } else {
      const files = /** @type {PackageFiles} */ (record.files);
      storedId = await window.quizStorage.saveKQQuizFromFiles(targetId, files, finalName, {
        official: record.official === true,
      });
    }
    await window.refreshCustomPacksDropdown?.();
    window.HomeService?.renderHomeLibrary();
    window.LibraryService?.renderLibrary();
    window.StudioLibraryService?.renderStudioLibrary();
    if (!isGameRunning()) await window.loadQuizPackById(storedId);
    showToast(`"${finalName}" imported successfully.`);
    return storedId;
  } catch (failure) {
    console.error("Import failed while storing:", failure);
    window.alert(`Save failed: ${reasonOf(failure)}`);
    return null;
  }
}

/** @param {PendingImport} pending */
function askAboutDuplicate(pending) {
  pendingImportData?.settle(null);
  pendingImportData = pending;
  el.duplicatePackName.textContent = pending.record.name;
  showDialog(el.duplicateModalOverlay);
  window.setTimeout(() => el.duplicateCancelBtn.focus(), 10);
}

/** @param {(pending: PendingImport) => Promise<string | null>} choice */
async function answerDuplicate(choice) {
  const pending = pendingImportData;
  if (!pending) return;
  hideDialog(el.duplicateModalOverlay);
  pendingImportData = null;
  pending.settle(await choice(pending));
}

export function bindDuplicateDialog() {
  el.duplicateReplaceBtn.addEventListener("click", () =>
    answerDuplicate(({ record, existingId }) => executeImport(record, existingId, record.name)),
  );
  el.duplicateKeepBothBtn.addEventListener("click", () =>
    answerDuplicate(async ({ record }) => {
      const listing = await window.quizStorage.listQuizzes().catch(() => new Map());
      return executeImport(record, freshPackId(listing), keptBothName(record.name, listing.values()));
    }),
  );
  el.duplicateCancelBtn.addEventListener("click", () => answerDuplicate(async () => null));
}

/**
 * Imports one file. It never fails: every failure is told to the user.
 * @param {string} path absolute
 * @param {{ official?: boolean }} [options] `official` installs a catalogue pack as official and read-only
 * @param {() => void} [onQuestion] runs when the duplicate dialog opens, before the user has chosen
 * @returns {Promise<string | null>} the stored pack's id once it is stored, or null when nothing was stored
 */
export async function importAndSelectPack(path, options = {}, onQuestion = () => {}) {
  el.dropzoneOverlay.hidden = true;
  try {
    showToast(`Parsing ${fileNameOf(path)}...`);
    const record = await readImport(path, options);
    const listing = await window.quizStorage.listQuizzes();
    const existingId = duplicateOf(record, listing);
    if (existingId === null) return await executeImport(record, record.isCSV ? freshPackId(listing) : null);
    /** @type {Promise<string | null>} */
    const decision = new Promise((settle) => askAboutDuplicate({ record, existingId, settle }));
    onQuestion();
    return await decision;
  } catch (failure) {
    console.error("Import failed:", failure);
    window.alert(`Import failed: ${reasonOf(failure)}`);
    return null;
  }
}
