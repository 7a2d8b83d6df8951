/** The game settings live in the setup screen's controls alone, and are read each time they are used. */
import { el } from "../ui/elements.js";

/**
 * @param {HTMLInputElement} field
 * @param {number} fallback For an empty field and for 0.
 */
const wholeSeconds = (field, fallback) => Math.trunc(field.valueAsNumber) || fallback;

export const isTimed = () => el.progressionModeRadios.some((radio) => radio.checked && radio.value === "timer");
export const secondsPerQuestion = () => wholeSeconds(el.timerSecondsInput, 30);
export const countdownSeconds = () => wholeSeconds(el.splashSecondsInput, 3);

export function showProgression() {
  el.autoTimerSubBox.classList.toggle("is-enabled", isTimed());
}
