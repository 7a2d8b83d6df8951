/** The question timer of timed progression, and the wait and the clip that come before it on an audio question. */
import { el } from "../ui/elements.js";
import { hasClip, isClipEventCurrent, playClip } from "./audio-player.js";
import { everySecond } from "./clock.js";
import { isTimed, secondsPerQuestion } from "./settings.js";
import { game } from "./state.js";
import { hideTimer, showAudioWait, showTimerPause, updateTimerUI } from "./timer-widget.js";
import { playTone, TONES } from "./tones.js";

const AUDIO_WAIT_SECONDS = 3;
const AUDIBLE_SECONDS = 3;
const ADDED_SECONDS = 10;

/** @type {AbortController | undefined} Holds the listeners through which the clip starts the timer. */
let clipHooks;

/**
 * Times the question that has just been drawn.
 * @param {() => void} onTimeUp
 */
export function startQuestionTiming(onTimeUp) {
  if (!isTimed()) stopTimer();
  else if (hasClip()) playClipAfterWait(() => startTimer(onTimeUp));
  else startTimer(onTimeUp);
}

/** @param {() => void} onClipOver Also runs when the clip can't be loaded. */
function playClipAfterWait(onClipOver) {
  stopTimer();
  setTimerPaused(false);
  clipHooks = new AbortController();
  const { signal } = clipHooks;
  const onOwnClipOver = () => isClipEventCurrent() && onClipOver();
  el.audio.addEventListener("error", onOwnClipOver, { signal });

  let secondsLeft = AUDIO_WAIT_SECONDS;
  showAudioWait(secondsLeft);
  game.audioCountdownInterval = everySecond(() => {
    secondsLeft -= 1;
    showAudioWait(secondsLeft);
    if (secondsLeft > 0) return;
    clearInterval(game.audioCountdownInterval);
    el.audio.addEventListener("ended", onOwnClipOver, { signal });
    playClip().catch((error) => console.error("Auto-play blocked:", error));
  });
}

/** @param {() => void} onTimeUp */
function startTimer(onTimeUp) {
  stopTimer();
  game.timerSeconds = secondsPerQuestion();
  game.timeLeft = game.timerSeconds;
  setTimerPaused(false);
  updateTimerUI();

  const tick = () => {
    game.timeLeft -= 1;
    if (game.timeLeft <= 0) {
      stopTimer();
      return onTimeUp();
    }
    updateTimerUI();
    if (game.timeLeft <= AUDIBLE_SECONDS) playTone(...TONES.lastSeconds);
  };
  game.timerInterval = everySecond(tick, () => game.timerPaused);
}

/** Stops the timer and the wait; a clip that ends afterwards starts nothing. */
export function stopTimer() {
  clearInterval(game.timerInterval);
  clearInterval(game.audioCountdownInterval);
  game.timerInterval = undefined;
  game.audioCountdownInterval = undefined;
  clipHooks?.abort();
  hideTimer();
}

export function toggleTimer() {
  setTimerPaused(!game.timerPaused);
}

/** @param {boolean} isPaused */
function setTimerPaused(isPaused) {
  game.timerPaused = isPaused;
  showTimerPause();
}

export function addTimerSeconds() {
  // The button also shows before and during a clip, when there is no time to add to yet.
  if (game.timerInterval === undefined) return;
  game.timeLeft += ADDED_SECONDS;
  game.timerSeconds = Math.max(game.timerSeconds, game.timeLeft);
  updateTimerUI();
}
