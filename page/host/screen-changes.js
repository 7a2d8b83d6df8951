import { isQuizScreen } from "../navigation/screens.js";
import { updateTheme } from "../themes/theme.js";
import { unloadClip } from "./audio-player.js";
import { stopAutoScroll } from "./auto-scroll.js";
import { stopCountdown } from "./countdown.js";
import { showResults } from "./final-screen.js";
import { releaseStrandedFocus } from "./focus.js";
import { restoreActivePack } from "./preview.js";
import { game } from "./state.js";
import { stopTimer } from "./timer.js";

/** What runs only while its screen shows. Stopping it here covers every way off that screen. */
const STOPPED_OFF_SCREEN = {
  splash: [stopCountdown],
  question: [stopTimer, unloadClip],
  final: [stopAutoScroll],
};

/** @param {WindowEventMap["app-navigated"]} event */
export function followNavigation({ detail: { screenName } }) {
  game.activeScreen = screenName;
  for (const [screen, stoppers] of Object.entries(STOPPED_OFF_SCREEN)) {
    if (screen !== screenName) for (const stop of stoppers) stop();
  }
  // Work that was begun in the editor, such as saving to play, may finish and navigate during a preview.
  if (game.isPreviewMode && !isQuizScreen(screenName)) {
    restoreActivePack();
    updateTheme();
  }
  if (screenName === "final") showResults();
  releaseStrandedFocus();
}
