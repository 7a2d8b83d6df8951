import { game } from "./state.js";

/**
 * Starts one of the game's clocks. Pausing skips ticks and never stops the clock, so its rhythm is kept.
 * @param {() => void} tick
 * @param {() => boolean} [isPaused]
 * @returns {number} The handle for `clearInterval`.
 */
export function everySecond(tick, isPaused = () => false) {
  return window.setInterval(() => {
    if (!game.isOnHold && !isPaused()) tick();
  }, 1000);
}
