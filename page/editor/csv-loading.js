/** Loading a CSV file's questions into the editor, in place of its rows. */
import { reasonOf } from "../base/failure.js";
import { MAX_QUESTION_FILE_BYTES, questionFileText, tooLarge } from "../importing/question-file.js";
import { questionsFromCSV } from "../packs/csv.js";
import { formatQuizName } from "../packs/quiz-name.js";
import { showKettleQuarryConfirm } from "../ui/confirm.js";
import { el } from "../ui/elements.js";
import { saveCreatorDraft } from "./draft.js";
import { renderCreatorRows } from "./question-grid.js";
import { DEFAULT_CATEGORY, emptyOptions, hasContent, normalizeMediaPath } from "./rows.js";
import { clearCreatorTempUrls, creator } from "./state.js";
import { setCreatorStatus } from "./status.js";

/**
 * @param {QuizQuestion} question
 * @returns {QuizQuestion}
 */
const rowOfCsvQuestion = ({ round, type, category, question, answer, media, options }) => ({
  round,
  type,
  category: category || DEFAULT_CATEGORY,
  question,
  answer,
  media: normalizeMediaPath(media),
  options: options ?? emptyOptions(),
});

const mayReplaceRows = () =>
  !creator.rows.some(hasContent) ||
  showKettleQuarryConfirm({
    title: "Replace all questions?",
    message:
      "Loading this CSV will replace all current quiz questions. This cannot be undone unless you cancel and save or export your current quiz first.",
    confirmText: "Replace questions",
    cancelText: "Keep current questions",
  });

/** @param {Event} event the change of the hidden CSV input */
export async function importCSVToEditor(event) {
  const input = /** @type {HTMLInputElement} */ (event.target);
  const file = input.files?.[0];
  if (!file) return;
  input.value = "";
  if (!(await mayReplaceRows())) {
    setCreatorStatus("CSV import cancelled — your questions were not changed.");
    return;
  }

  // A file of gigabytes is refused by its size, before it is read.
  if (file.size > MAX_QUESTION_FILE_BYTES) {
    setCreatorStatus(`❌ ${tooLarge().message}`);
    return;
  }
  /** @type {Uint8Array} */
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (failure) {
    console.error("The CSV file could not be read:", failure);
    setCreatorStatus("❌ Could not read the file.");
    return;
  }
  /** @type {QuizQuestion[]} */
  let questions;
  try {
    questions = questionsFromCSV(questionFileText(bytes));
  } catch (failure) {
    setCreatorStatus(`❌ ${reasonOf(failure)}`);
    return;
  }

  clearCreatorTempUrls();
  creator.rows = questions.map(rowOfCsvQuestion);
  el.creatorQuizName.value = formatQuizName(file.name);
  renderCreatorRows();
  saveCreatorDraft();
  setCreatorStatus(`✅ Loaded ${questions.length} questions from "${file.name}"`);
}
