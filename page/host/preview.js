/** The editor's preview: one question borrows the game's screens, and everything is put back afterwards. */
import { $, $$ } from "../ui/dom.js";
import { elementOf, html } from "../ui/html.js";
import { renderQuestion } from "./flow.js";
import { updateQuizMetadataUI } from "./setup-screen.js";
import { game, resetGame } from "./state.js";

/** @type {HTMLElement | undefined} Made by the first preview. */
let exitPreviewBtn;

/**
 * Plays a row of the editor as a quiz of one question.
 * @param {QuizQuestion} row
 */
export function previewQuestion(row) {
  if (!game.isPreviewMode) {
    game.prevQuestionsStore = game.questions;
    game.previewScrollY = $(".main-content").scrollTop;
  }
  game.isPreviewMode = true;
  swapQuestions([{ ...row, round: 1 }]);
  renderQuestion(false);
}

/** Back to the editor as it was left. Nothing is lost by that, so nothing is asked. */
export function exitPreview() {
  restoreActivePack();
  window.AppRouter.leaveQuiz("creator", true);
  $(".main-content").scrollTop = game.previewScrollY;
}

/** Ends the preview without choosing a screen. */
export function restoreActivePack() {
  game.isPreviewMode = false;
  swapQuestions(game.prevQuestionsStore);
  game.prevQuestionsStore = [];
}

/** @param {QuizQuestion[]} questions */
function swapQuestions(questions) {
  game.questions = questions;
  resetGame();
  updateQuizMetadataUI();
  showTopBarActions();
}

/** During a preview the top bar offers the way back and nothing else. */
function showTopBarActions() {
  const actions = $(".topbar-actions");
  if (!exitPreviewBtn) {
    exitPreviewBtn = elementOf(
      html`<button id="exitPreviewBtn" class="button primary" type="button">❌ Exit Preview</button>`,
    );
    exitPreviewBtn.addEventListener("click", exitPreview);
    actions.append(exitPreviewBtn);
  }
  for (const button of $$("button", actions)) button.hidden = game.isPreviewMode;
  exitPreviewBtn.hidden = !game.isPreviewMode;
}
