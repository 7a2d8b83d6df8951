/** The ways onto and off the answers screen: after a round's break, and in review from the final screen. */
import { el } from "../ui/elements.js";
import { labelContinueButtons, renderAnswers, revealAllAnswers } from "./answer-list.js";
import { leaveRound } from "./flow.js";
import { showScoreEntry } from "./score-entry.js";
import { game, isLastRound } from "./state.js";

export function showAnswers() {
  game.answerMode = "round";
  el.reviewControls.hidden = true;
  renderAnswers(game.currentRound);
  labelContinueButtons(nextStepLabel());
  window.AppRouter.navigate("answers");
}

function nextStepLabel() {
  if (game.teams.length > 0) return "📝 Enter Scores →";
  return isLastRound() ? "See scoring guide →" : `Continue to Round ${game.currentRound + 2} →`;
}

export function reviewAnswers(round = 0) {
  game.answerMode = "review";
  el.reviewControls.hidden = false;
  renderAnswers(round);
  revealAllAnswers();
  labelContinueButtons("Return to scores");
  window.AppRouter.navigate("answers");
}

/** @param {Event} event A click in the review bar. */
export function reviewClickedRound({ target }) {
  const round = target instanceof HTMLElement ? target.dataset.reviewRound : undefined;
  if (round) reviewAnswers(Number(round));
}

export function continueQuiz() {
  if (game.answerMode === "review") window.AppRouter.navigate("final");
  else if (game.teams.length > 0) showScoreEntry(game.currentRound);
  else leaveRound();
}
