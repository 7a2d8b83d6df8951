/** The Questions tab: one card per row. The controls are bound once, on the list (see bindings.js). */
import { textOf } from "../base/text.js";
import { OPTION_LETTERS } from "../packs/question-types.js";
import { el } from "../ui/elements.js";
import { html, render } from "../ui/html.js";
import { updateCreatorCardPreview } from "./card-preview.js";
import { saveCreatorDraft } from "./draft.js";
import { blankRow, isLetterAnswer } from "./rows.js";
import { creator, revokeIfTemporary } from "./state.js";

/** @type {[QuestionType, string][]} */
const TYPE_LABELS = [
  ["text", "Text"],
  ["image", "Image"],
  ["music", "Audio/Music"],
  ["mc", "Multiple Choice"],
];

/** @param {unknown} type */
const hasMedia = (type) => type === "image" || type === "music";

/** @param {unknown} type */
const acceptedFiles = (type) => (type === "image" ? "image/*" : "audio/*");

/**
 * @param {QuizQuestion} row
 * @param {number} index
 */
function rowCard(row, index) {
  const isMc = row.type === "mc";
  const answer = textOf(row.answer);
  const at = String(index);
  const typeOptions = TYPE_LABELS.map(
    ([type, label]) => html`<option value="${type}" ${type === row.type ? html`selected` : ""}>${label}</option>`,
  );
  const letterOptions = OPTION_LETTERS.map(
    (letter) => html`<option value="${letter}" ${letter === answer ? html`selected` : ""}>${letter}</option>`,
  );
  const optionFields = OPTION_LETTERS.map(
    (letter) => html`<label class="creator-option">
      <span class="creator-letter letter-${letter.toLowerCase()}">${letter}</span>
      <input class="field creator-field" type="text" data-index="${at}" data-field="option${letter}"
        value="${textOf(row.options?.[letter])}" placeholder="Option ${letter} text…" aria-label="Option ${letter}">
    </label>`,
  );
  return html`<article class="creator-question" data-index="${at}">
    <header class="creator-question-header">
      <h3>Question ${index + 1}</h3>
      <div class="creator-question-tools">
        <button class="button secondary small" type="button" data-index="${at}" data-action="preview"
          title="Preview this question">👁️ Preview</button>
        <button class="button secondary small creator-delete" type="button" data-index="${at}" data-action="delete"
          title="Delete this question">🗑 Delete</button>
      </div>
    </header>
    <div class="creator-question-fields">
      <label><span class="creator-label">Round</span>
        <input class="field creator-field" type="number" min="1" max="20" data-index="${at}" data-field="round"
          value="${textOf(row.round)}"></label>
      <label><span class="creator-label">Category</span>
        <input class="field creator-field" type="text" data-index="${at}" data-field="category"
          value="${textOf(row.category)}" placeholder="Category name…"></label>
      <label><span class="creator-label">Type</span>
        <select class="field creator-field" data-index="${at}" data-field="type">${typeOptions}</select></label>
      <label class="wide"><span class="creator-label">Question</span>
        <textarea class="field creator-field creator-question-text" rows="1" data-index="${at}" data-field="question"
          placeholder="Enter the question text…">${textOf(row.question)}</textarea></label>
      <label class="wide creator-plain-answer" ${isMc ? html`hidden` : ""}><span class="creator-label">Answer</span>
        <input class="field creator-field" type="text" data-index="${at}" data-field="answer" data-for="plain"
          value="${answer}" placeholder="Enter the correct answer…"></label>
      <div class="wide creator-choices" ${isMc ? "" : html`hidden`}>
        <div class="creator-options">${optionFields}</div>
        <label class="creator-correct"><span class="creator-label">✅ Correct Answer:</span>
          <select class="field creator-field" data-index="${at}" data-field="answer" data-for="mc">${letterOptions}</select>
        </label>
      </div>
      <div class="wide creator-media" ${hasMedia(row.type) ? "" : html`hidden`}>
        <span class="creator-label">Media File <span class="creator-hint">(select file or type path)</span></span>
        <div class="creator-media-row">
          <input class="field creator-field" type="text" data-index="${at}" data-field="media"
            value="${textOf(row.media)}" placeholder="e.g. media/my-pack/file.ext" aria-label="Media file">
          <button class="button secondary small" type="button" data-index="${at}" data-action="browse">Browse...</button>
          <button class="button secondary small" type="button" data-index="${at}" data-action="test-media">Test Media</button>
          <input class="creator-media-input" type="file" data-index="${at}" data-action="pick-media"
            accept="${acceptedFiles(row.type)}" hidden>
        </div>
      </div>
    </div>
  </article>`;
}

export function renderCreatorRows() {
  updateCreatorCardPreview();
  if (creator.rows.length === 0) {
    render(
      el.creatorQuestionList,
      html`<p class="creator-empty">No questions yet. Click ➕ Add Question to get started.</p>`,
    );
    return;
  }
  render(el.creatorQuestionList, creator.rows.map(rowCard));
}

/** @param {number} index */
export const cardOf = (index) => el.creatorQuestionList.querySelector(`.creator-question[data-index="${index}"]`);

/** @param {number} index */
export function scrollToCard(index) {
  cardOf(index)?.scrollIntoView({ behavior: "smooth", block: "center" });
}

export function addCreatorRow() {
  creator.rows.push(blankRow(creator.rows.at(-1)?.round ?? 1));
  renderCreatorRows();
  saveCreatorDraft();
  scrollToCard(creator.rows.length - 1);
}

/** @param {number} index */
export function deleteCreatorRow(index) {
  const [row] = creator.rows.splice(index, 1);
  if (!row) return;
  revokeIfTemporary(row._tempObjectUrl ?? null);
  renderCreatorRows();
  saveCreatorDraft();
}

/**
 * Shows the controls of the row's type, in place, and fills the answer control that now shows with the answer that
 * will be saved.
 * @param {number} index
 */
export function showTypeControls(index) {
  const card = cardOf(index);
  const row = creator.rows[index];
  if (!card || !row) return;
  const isMc = row.type === "mc";
  /** @type {HTMLElement} */ (card.querySelector(".creator-plain-answer")).hidden = isMc;
  /** @type {HTMLElement} */ (card.querySelector(".creator-choices")).hidden = !isMc;
  /** @type {HTMLElement} */ (card.querySelector(".creator-media")).hidden = !hasMedia(row.type);
  /** @type {HTMLInputElement} */ (card.querySelector(".creator-media-input")).accept = acceptedFiles(row.type);
  const shown = /** @type {HTMLInputElement | HTMLSelectElement} */ (
    card.querySelector(`[data-field="answer"][data-for="${isMc ? "mc" : "plain"}"]`)
  );
  shown.value = textOf(row.answer);
}

/**
 * The type is stored already. A choice question needs a letter for its answer.
 * @param {QuizQuestion} row
 */
export function fitAnswerToType(row) {
  if (row.type === "mc" && !isLetterAnswer(row.answer)) row.answer = "A";
}
