import { textOf } from "../base/text.js";
import { OPTION_LETTERS } from "../packs/question-types.js";
import { el } from "../ui/elements.js";
import { html, render } from "../ui/html.js";
import { getCategoryIcon } from "./category-icon.js";
import { renderMedia } from "./question-media.js";
import { game, roundQuestions } from "./state.js";

/**
 * Draws a question at the game's position.
 * @param {QuizQuestion} question
 */
export function drawQuestion(question) {
  drawPosition(game.currentRound + 1, game.currentIndex + 1, roundQuestions().length);
  drawCategory(textOf(question.category));
  el.text.textContent = textOf(question.question);
  drawChoices(question);
  renderMedia(question);
  el.question.dataset.questionType = textOf(question.type);
}

/**
 * @param {number} roundNumber
 * @param {number} questionNumber
 * @param {number} questionCount
 */
function drawPosition(roundNumber, questionNumber, questionCount) {
  el.qsRoundNum.textContent = String(roundNumber);
  el.qsQuestionNum.textContent = String(questionNumber);
  el.qsQuestionTotal.textContent = String(questionCount);
  const position = `Round ${roundNumber}, Question ${questionNumber} of ${questionCount}`;
  el.questionRoundHeader.setAttribute("aria-label", position);
  drawDots(questionNumber, questionCount);
  el.previous.disabled = questionNumber === 1;
  el.next.textContent = questionNumber === questionCount ? "Finish round →" : "Next question →";
}

/**
 * @param {number} questionNumber
 * @param {number} questionCount
 */
function drawDots(questionNumber, questionCount) {
  // The dots stay from question to question, so that a change eases in and a long round costs no more than a short one.
  if (el.progress.childElementCount !== questionCount) {
    render(el.progress, Array(questionCount).fill(html`<span class="qs-dot"></span>`));
  }
  for (const [index, dot] of [...el.progress.children].entries()) {
    dot.classList.toggle("qs-dot--done", index + 1 < questionNumber);
    dot.classList.toggle("qs-dot--active", index + 1 === questionNumber);
  }
  el.progress.setAttribute("aria-valuenow", String(questionNumber));
  el.progress.setAttribute("aria-valuemax", String(questionCount));
}

/** @param {string} category */
function drawCategory(category) {
  el.qsCategoryBadge.hidden = category.trim() === "";
  el.questionCategory.textContent = category;
  el.qsCatIcon.textContent = getCategoryIcon(category);
}

/** @param {QuizQuestion} question */
function drawChoices({ type, options }) {
  /** @param {OptionLetter} letter */
  const tile = (letter) => html`
    <div class="qs-mc-option" data-choice="${letter}">
      <span class="qs-mc-letter">${letter}</span><span class="qs-mc-text">${options?.[letter]}</span>
    </div>`;
  el.mcOptions.hidden = type !== "mc";
  render(el.mcOptions, type === "mc" && options ? OPTION_LETTERS.map(tile) : []);
}
