/** The get-ready countdown before a question in timed progression. */
import { el } from "../ui/elements.js";
import { everySecond } from "./clock.js";
import { countdownSeconds } from "./settings.js";
import { game } from "./state.js";
import { playTone, TONES } from "./tones.js";

/**
 * Shows the countdown screen for the current question.
 * @param {() => void} onEnd
 */
export function startCountdown(onEnd) {
  stopCountdown();
  el.splashRoundLabel.textContent = `Round ${game.currentRound + 1}`;
  el.splashQuestionTitle.textContent = `Question ${game.currentIndex + 1}`;
  setSplashPaused(false);
  window.AppRouter.navigate("splash");

  let secondsLeft = countdownSeconds();
  announce(secondsLeft);
  const tick = () => {
    secondsLeft -= 1;
    if (secondsLeft > 0) return announce(secondsLeft);
    stopCountdown();
    playTone(...TONES.go);
    onEnd();
  };
  game.splashInterval = everySecond(tick, () => game.splashPaused);
}

export function stopCountdown() {
  clearInterval(game.splashInterval);
  game.splashInterval = undefined;
}

export function toggleSplashPause() {
  setSplashPaused(!game.splashPaused);
}

/** @param {boolean} isPaused */
function setSplashPaused(isPaused) {
  game.splashPaused = isPaused;
  el.splashCountdownText.classList.toggle("paused", isPaused);
}

/** @param {number} secondsLeft */
function announce(secondsLeft) {
  el.splashCountdownText.textContent = String(secondsLeft);
  for (const pulse of el.splashCountdownText.getAnimations()) pulse.currentTime = 0;
  playTone(...TONES.countdown);
}
