import { moveHelpBodyInto } from "../help/help-body.js";
import { $, $$ } from "../ui/dom.js";
import { scrollToTop, showChrome, showSection } from "./chrome.js";
import { isHostScreen, isQuizScreen, QUIZ_SCREENS, SCREENS } from "./screens.js";

const LEAVE_EDITOR_QUESTION = {
  title: "Unsaved quiz changes",
  message: "You have unsaved quiz changes. If you leave now, those changes will be lost.",
  confirmText: "Leave without saving",
  cancelText: "Stay and save",
};

/** What entering a screen sets going. None is awaited: the section shows at once and fills when its answer arrives. */
const ON_ENTER = new Map(
  Object.entries({
    home: () => window.HomeService?.renderHomeLibrary(),
    library: () => window.LibraryService?.renderLibrary(),
    discover: () => window.CatalogueService?.show(),
    settings: () => window.AppearanceService?.bindSelector(),
  }),
);

/** The only place that switches screens. */
export const AppRouter = {
  /** @type {string | null} Null until the first navigation. */
  activeScreen: null,
  screens: SCREENS,
  activeQuizScreens: QUIZ_SCREENS,
  leaveQuizMessage: "You have an active quiz running. Are you sure you want to exit to the main menu?",
  init,
  navigate,
  mayLeaveQuiz,
  leaveQuiz,
};

function init() {
  window.showScreen = navigate;
  for (const item of $$(".nav-item[data-route]")) {
    item.addEventListener("click", (event) => {
      event.preventDefault();
      navigate(item.dataset.route ?? "");
    });
  }
}

/**
 * @param {string} screenName
 * @param {boolean} [skipScroll] Keeps the scroll position.
 * @returns {false | undefined} False when the switch waits for the user's word on unsaved changes.
 */
function navigate(screenName, skipScroll = false) {
  if (wouldLoseEditorChanges(screenName)) {
    askToLeaveEditor(screenName, skipScroll);
    return false;
  }
  if (!isQuizScreen(AppRouter.activeScreen) || isHostScreen(screenName)) switchTo(screenName, skipScroll);
  else if (mayLeaveQuiz()) leaveQuiz(screenName, skipScroll);
}

/**
 * Any way out of the editor asks first while it has changes. A preview is no way out: it loses nothing, and the
 * editor says it has no changes at stake while one is on.
 * @param {string} screenName
 */
function wouldLoseEditorChanges(screenName) {
  return (
    AppRouter.activeScreen === "creator" &&
    screenName !== "creator" &&
    window.CreatorUnsavedChanges?.hasChanges() === true
  );
}

/**
 * @param {string} screenName
 * @param {boolean} skipScroll
 */
async function askToLeaveEditor(screenName, skipScroll) {
  if (!(await window.showKettleQuarryConfirm(LEAVE_EDITOR_QUESTION))) return;
  window.CreatorUnsavedChanges.discard();
  navigate(screenName, skipScroll);
}

/** Only a plain browser asks before a running quiz is left; the desktop application has no blocking prompt. */
function mayLeaveQuiz() {
  return window.NativeBridge !== undefined || window.confirm(AppRouter.leaveQuizMessage);
}

/**
 * Ends the presentation and switches, for a caller that has done the asking.
 * @param {string} screenName
 * @param {boolean} [skipScroll]
 */
function leaveQuiz(screenName, skipScroll = false) {
  window.Fireworks?.stop();
  window.stopTimer?.();
  const audio = /** @type {HTMLAudioElement | null} */ ($("#audioPlayer"));
  if (audio && !audio.paused) audio.pause();
  switchTo(screenName, skipScroll);
}

/**
 * @param {string} screenName
 * @param {boolean} skipScroll
 */
function switchTo(screenName, skipScroll) {
  if (screenName === "studioLibrary") window.StudioLibraryService?.renderStudioLibrary();
  if (screenName === "help") moveHelpBodyInto($("#helpScreenContainer"));
  showSection(screenName);
  AppRouter.activeScreen = screenName;
  showChrome(screenName);
  window.updateTheme?.();
  ON_ENTER.get(screenName)?.();
  if (!skipScroll) scrollToTop();
  if (screenName === "final") window.Fireworks?.start();
  else window.Fireworks?.stop();
  window.dispatchEvent(new CustomEvent("app-navigated", { detail: { screenName } }));
}
