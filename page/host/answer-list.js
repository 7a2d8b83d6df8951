/** The list of a round's answers, uncovered one by one or all at once, and the buttons that follow its state. */
import { textOf } from "../base/text.js";
import { isOptionLetter } from "../packs/question-types.js";
import { $, $$ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { elementOf, html } from "../ui/html.js";
import { roundQuestions } from "./state.js";
import { playTone, TONES } from "./tones.js";

const COVERED = "hidden-answer";
/** A longer list repeats the buttons above it. */
const SHORT_LIST_ROWS = 4;

const coveredValues = () => $$(`.${COVERED}`, el.answersList);

export const hasCoveredAnswers = () => coveredValues().length > 0;

/**
 * Lists a round's questions with every answer covered.
 * @param {number} round
 */
export function renderAnswers(round) {
  el.answersLabel.textContent = `Round ${round + 1}`;
  el.answersList.replaceChildren(...roundQuestions(round).map(answerRow));
  for (const button of $$("[data-review-round]", el.reviewControls)) {
    const isShown = Number(button.dataset.reviewRound) === round;
    button.classList.toggle("selected", isShown);
    button.setAttribute("aria-pressed", String(isShown));
  }
  syncAnswerButtons();
}

/** @param {QuizQuestion} question */
function answerRow(question) {
  const row = elementOf(html`
    <li>
      <div class="answer-row-content">
        <span class="answer-row-question">${question.question}</span>
        <span class="answer-row-value ${COVERED}">${answerTextOf(question)}</span>
      </div>
    </li>`);
  row.addEventListener("click", () => revealAnswerElement($(".answer-row-value", row), row));
  return row;
}

/** @param {QuizQuestion} question */
function answerTextOf({ type, answer, options }) {
  const option = type === "mc" && isOptionLetter(answer) ? textOf(options?.[answer]) : "";
  return option ? `${answer} — ${option}` : answer;
}

/**
 * @param {HTMLElement} value
 * @param {HTMLElement} row
 */
function revealAnswerElement(value, row) {
  if (!value.classList.contains(COVERED)) return;
  value.classList.remove(COVERED);
  playTone(...TONES.reveal);
  for (const other of el.answersList.children) other.classList.toggle("just-revealed", other === row);
  syncAnswerButtons();
  // The room has to see an answer that was uncovered by key, far down a long list.
  row.scrollIntoView({ block: "nearest" });
}

export function revealNextAnswer() {
  const [value] = coveredValues();
  const row = value?.closest("li");
  if (row) revealAnswerElement(value, row);
}

export function revealAllAnswers() {
  for (const value of coveredValues()) value.classList.remove(COVERED);
  syncAnswerButtons();
}

/** @param {string} label */
export function labelContinueButtons(label) {
  el.continue.textContent = label;
  el.continueTop.textContent = label;
}

function syncAnswerButtons() {
  const isShort = el.answersList.childElementCount <= SHORT_LIST_ROWS;
  el.continue.hidden = hasCoveredAnswers();
  el.revealNextBtn.hidden = !el.continue.hidden;
  el.continueTop.hidden = isShort || el.continue.hidden;
  el.revealNextBtnTop.hidden = isShort || el.revealNextBtn.hidden;
  el.revealAllBtnTop.hidden = isShort;
}
