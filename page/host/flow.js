/** Moves the game from question to question and from round to round. */
import { $ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";
import { startCountdown, stopCountdown } from "./countdown.js";
import { fitQuestion } from "./question-fit.js";
import { drawQuestion } from "./question-screen.js";
import { isTimed } from "./settings.js";
import { currentQuestion, game, isLastRound, resetGame, roundQuestions } from "./state.js";
import { startQuestionTiming } from "./timer.js";
import { playTone, TONES } from "./tones.js";

export function launchQuiz() {
  resetGame();
  $("#presenterQuizTitle").textContent = game.currentQuizName;
  window.AppRouter.navigate("welcome");
}

export function startGame() {
  if (game.isEmptyRoundAnnounced) leaveRound();
  else renderQuestion();
}

/** On to the next round, or to the final screen. An empty round leaves the screen as it is, to be pressed again. */
export function leaveRound() {
  if (isLastRound()) {
    window.AppRouter.navigate("final");
    return;
  }
  game.currentRound += 1;
  game.currentIndex = 0;
  renderQuestion();
}

/**
 * Shows the question at the game's position.
 * @param {boolean} [runSplash] Whether the countdown comes first in timed progression.
 */
export function renderQuestion(runSplash = true) {
  game.isEmptyRoundAnnounced = !currentQuestion();
  if (game.isEmptyRoundAnnounced) showToast("This round has no questions.");
  else if (runSplash && isTimed()) triggerQuestionFlow();
  else renderQuestionContent();
}

function triggerQuestionFlow() {
  startCountdown(() => renderQuestion(false));
}

export function skipSplash() {
  if (game.splashInterval === undefined) return;
  stopCountdown();
  playTone(...TONES.skip);
  renderQuestion(false);
}

function renderQuestionContent() {
  drawQuestion(roundQuestions()[game.currentIndex]);
  window.AppRouter.navigate("question");
  startQuestionTiming(() => nextQuestion(true));
  // Last, because the timer takes its share of the screen too.
  fitQuestion();
}

/** @param {boolean} [isAuto] The timer ran out; the host's own step skips the countdown. */
export function nextQuestion(isAuto = false) {
  if (game.currentIndex >= roundQuestions().length - 1) return showBreak();
  game.currentIndex += 1;
  renderQuestion(isAuto);
}

export function previousQuestion() {
  if (game.activeScreen !== "question" || game.currentIndex === 0) return;
  game.currentIndex -= 1;
  renderQuestion(false);
}

function showBreak() {
  el.breakTitle.textContent = `Round ${game.currentRound + 1} complete`;
  el.breakMessage.textContent = isLastRound()
    ? "One last job: mark the final answers."
    : "Collect the answer sheets, then mark the round together.";
  window.AppRouter.navigate("break");
}
