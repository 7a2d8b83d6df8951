/** The ways out of a game. Each asks first and erases afterwards. */
import { isQuizScreen } from "../navigation/screens.js";
import { showKettleQuarryConfirm } from "../ui/confirm.js";
import { exitPreview } from "./preview.js";
import { hasEnteredScores } from "./score-entry.js";
import { game, resetGame } from "./state.js";

export function playAgain() {
  if (game.isPreviewMode) return leavePreviewFor("setup");
  resetGame();
  window.AppRouter.navigate("setup");
}

export async function returnToStart() {
  if (game.isPreviewMode) return leavePreviewFor("home");
  if (isQuizScreen(game.activeScreen) && !(await mayEndGame())) return;
  resetGame();
  window.AppRouter.leaveQuiz("home");
}

/**
 * The way leads through the editor, whose unsaved changes are guarded there.
 * @param {string} screenName
 */
function leavePreviewFor(screenName) {
  exitPreview();
  window.AppRouter.navigate(screenName);
}

async function mayEndGame() {
  if (game.hasReachedFinal || !hasEnteredScores()) return window.AppRouter.mayLeaveQuiz();
  if (game.isOnHold) return false;
  game.isOnHold = true;
  const isConfirmed = await showKettleQuarryConfirm({
    title: "Leave the quiz?",
    message: window.AppRouter.leaveQuizMessage,
    confirmText: "Leave the quiz",
    cancelText: "Keep playing",
  });
  game.isOnHold = false;
  return isConfirmed;
}
