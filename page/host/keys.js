import { closeHelpFn } from "../help/help-dialog.js";
import { isDialogOpen } from "../ui/dialog.js";
import { el } from "../ui/elements.js";
import { hasCoveredAnswers, revealNextAnswer } from "./answer-list.js";
import { continueQuiz } from "./answers.js";
import { toggleSplashPause } from "./countdown.js";
import { nextQuestion, previousQuestion, skipSplash } from "./flow.js";
import { toggleFullscreen } from "./fullscreen.js";
import { isTimed } from "./settings.js";
import { game } from "./state.js";
import { toggleTimer } from "./timer.js";

/**
 * @typedef {object} Shortcut
 * @property {string[]} keys
 * @property {() => boolean} applies
 * @property {() => void} action
 * @property {boolean} [keepsDefault]
 */

const TEXT_FIELDS = 'input:not([type="number"], [type="radio"], [type="checkbox"]), textarea, select';
const ALL_FIELDS = "input, textarea, select";

/** @param {string} selector */
const isFocusIn = (selector) => document.activeElement?.matches(selector) ?? false;

/** A dialog keeps the keys to itself: Space there presses its button, and must not reveal an answer behind it. */
const gameHasKeys = () => !isFocusIn(ALL_FIELDS) && !game.isPreviewMode && !isDialogOpen();

/** @param {string} screenName */
const isOn = (screenName) => game.activeScreen === screenName && gameHasKeys();

const revealOrContinue = () => (hasCoveredAnswers() ? revealNextAnswer() : continueQuiz());

/** @type {Shortcut[]} The first that applies takes the key. Modifier keys make no difference. */
const SHORTCUTS = [
  { keys: ["Escape"], applies: () => el.helpModal.classList.contains("visible"), action: closeHelpFn },
  { keys: ["f", "F"], applies: () => !isFocusIn(TEXT_FIELDS), action: toggleFullscreen },
  { keys: ["p", "P"], applies: () => isOn("question"), action: toggleTimer },
  { keys: ["p", "P"], applies: () => isOn("splash"), action: toggleSplashPause },
  { keys: ["p", "P"], applies: gameHasKeys, action: () => {} },
  { keys: ["ArrowRight"], applies: () => isOn("question"), action: nextQuestion, keepsDefault: true },
  { keys: ["ArrowLeft"], applies: () => isOn("question"), action: previousQuestion, keepsDefault: true },
  { keys: [" "], applies: () => isOn("question") && isTimed(), action: toggleTimer },
  { keys: [" ", "ArrowRight"], applies: () => isOn("splash"), action: skipSplash },
  { keys: [" ", "ArrowRight"], applies: () => isOn("answers"), action: revealOrContinue },
];

/** @param {KeyboardEvent} event */
export function handleShortcut(event) {
  const shortcut = SHORTCUTS.find(({ keys, applies }) => keys.includes(event.key) && applies());
  if (!shortcut) return;
  if (!shortcut.keepsDefault) event.preventDefault();
  shortcut.action();
}
