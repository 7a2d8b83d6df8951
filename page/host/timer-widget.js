/** Draws the timer cluster and the wait message of the question screen. */
import { el } from "../ui/elements.js";
import { game } from "./state.js";

const RING_CIRCUMFERENCE = 282.74;
const URGENT_SECONDS = 5;
const SWELL = { transform: ["scale(1.15)", "scale(1)"] };
const SWELL_MS = 150;

/**
 * @param {string} text
 * @param {number} fullness From 0 to 1.
 */
function showRing(text, fullness) {
  el.timerContainer.hidden = false;
  el.timerText.textContent = text;
  el.timerIndicator.style.strokeDashoffset = String(RING_CIRCUMFERENCE * (1 - fullness));
}

export function updateTimerUI() {
  const isUrgent = game.timeLeft <= URGENT_SECONDS;
  showRing(String(game.timeLeft), game.timeLeft / game.timerSeconds);
  el.timerText.classList.toggle("is-urgent", isUrgent);
  if (isUrgent) el.timerText.animate(SWELL, SWELL_MS);
}

export function showTimerPause() {
  el.timerPlayPause.textContent = game.timerPaused ? "▶" : "⏸";
}

/** @param {number} secondsLeft Until the clip starts; at 0 it plays. */
export function showAudioWait(secondsLeft) {
  const isWaiting = secondsLeft > 0;
  showRing("🔊", 1);
  el.timerText.classList.add("is-urgent");
  el.timerContainer.classList.toggle("is-waiting", isWaiting);
  el.waitMessage.hidden = !isWaiting;
  if (isWaiting) el.waitMessage.textContent = `Wait ${secondsLeft}`;
}

export function hideTimer() {
  el.waitMessage.hidden = true;
  el.timerContainer.hidden = true;
  el.timerContainer.classList.remove("is-waiting");
}
