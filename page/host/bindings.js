import { printDynamicAnswerSheets } from "../sheets/print-window.js";
import { updateTheme } from "../themes/theme.js";
import { $ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { revealAllAnswers, revealNextAnswer } from "./answer-list.js";
import { continueQuiz, reviewAnswers, reviewClickedRound, showAnswers } from "./answers.js";
import { bindAudioPlayer, toggleClip, toggleMute } from "./audio-player.js";
import { toggleSplashPause } from "./countdown.js";
import { launchQuiz, leaveRound, nextQuestion, previousQuestion, startGame } from "./flow.js";
import { releaseClickedButton } from "./focus.js";
import { toggleFullscreen } from "./fullscreen.js";
import { handleShortcut } from "./keys.js";
import { playAgain, returnToStart } from "./leaving.js";
import { bindQuestionFit } from "./question-fit.js";
import { saveAndContinue } from "./score-entry.js";
import { followNavigation } from "./screen-changes.js";
import { showProgression } from "./settings.js";
import { showCover } from "./setup-screen.js";
import { addTeam, removeAllTeams } from "./teams.js";
import { addTimerSeconds, toggleTimer } from "./timer.js";

/** @returns {[controls: HTMLElement[], action: () => unknown][]} */
const clickActions = () => [
  [[el.addTeamButton], addTeam],
  [[el.removeAllTeamsButton], removeAllTeams],
  [[el.printSheets], printDynamicAnswerSheets],
  [[el.runQuiz], launchQuiz],
  [[el.backToSetup], () => window.AppRouter.navigate("setup")],
  [[el.start], startGame],
  [[el.splash], toggleSplashPause],
  [[el.next], nextQuestion],
  [[el.previous], previousQuestion],
  [[el.timerPlayPause], toggleTimer],
  [[el.timerAddSeconds], addTimerSeconds],
  [[el.audioPlayPause], toggleClip],
  [[el.audioMute], toggleMute],
  [[el.showAnswers], showAnswers],
  [[el.revealNextBtn, el.revealNextBtnTop], revealNextAnswer],
  [[el.revealAllBtn, el.revealAllBtnTop], revealAllAnswers],
  [[el.continue, el.continueTop], continueQuiz],
  [[el.saveScoresButton], saveAndContinue],
  [[el.skipScoresButton], leaveRound],
  [[el.reviewAnswers, el.reviewAnswers2], reviewAnswers],
  [[el.playAgain], playAgain],
  // A click on the logo reaches the brand that holds it.
  [[el.restart, el.restart2, el.returnToStart, $("#topbarBrand")], returnToStart],
  [[el.fullscreen], toggleFullscreen],
];

/** Binds every control of the game's screens. */
export function bindGame() {
  for (const [controls, action] of clickActions()) {
    for (const control of controls) control.addEventListener("click", () => action());
  }
  el.reviewControls.addEventListener("click", reviewClickedRound);

  el.teamNameInput.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    addTeam();
  });
  for (const radio of el.progressionModeRadios) radio.addEventListener("change", showProgression);
  el.themeSelect.addEventListener("change", updateTheme);
  el.setupCoverImg.addEventListener("error", () => showCover(null));

  // Before the button's own action, so that a dialog it opens doesn't hand the focus back to it.
  document.addEventListener("click", releaseClickedButton, { capture: true });
  document.addEventListener("keydown", handleShortcut);
  window.addEventListener("app-navigated", followNavigation);
  bindAudioPlayer();
  bindQuestionFit();
}
