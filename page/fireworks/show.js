import { paintSky } from "./paint.js";
import { advance, emptySky, launchRocket } from "./sky.js";

const OPENING_DELAYS_MS = [200, 450, 700, 1000];
const VOLLEY_INTERVAL_MS = 1200;
const ENCORE = { chance: 0.35, delayMs: 250 };

/**
 * The fireworks over the final screen. After `stop` no frame and no timer is left.
 * @param {HTMLCanvasElement} canvas
 */
export function createFireworks(canvas) {
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d"));
  /** @type {Set<number>} */
  const timers = new Set();
  let frame = 0;
  let sky = emptySky();

  const launch = () => launchRocket(sky, canvas);

  /**
   * @param {number} delayMs
   * @param {() => void} action
   */
  function after(delayMs, action) {
    const timer = window.setTimeout(() => {
      timers.delete(timer);
      action();
    }, delayMs);
    timers.add(timer);
  }

  function volley() {
    launch();
    if (Math.random() < ENCORE.chance) after(ENCORE.delayMs, launch);
    after(VOLLEY_INTERVAL_MS, volley);
  }

  function drawFrame() {
    advance(sky);
    paintSky(context, sky);
    frame = requestAnimationFrame(drawFrame);
  }

  function coverWindow() {
    canvas.width = window.innerWidth;
    canvas.height = window.innerHeight;
  }

  function stop() {
    if (!frame) return;
    cancelAnimationFrame(frame);
    frame = 0;
    for (const timer of timers) clearTimeout(timer);
    timers.clear();
    window.removeEventListener("resize", coverWindow);
    sky = emptySky();
    paintSky(context, sky);
  }

  function start() {
    stop();
    coverWindow();
    window.addEventListener("resize", coverWindow);
    launch();
    for (const delayMs of OPENING_DELAYS_MS) after(delayMs, launch);
    after(VOLLEY_INTERVAL_MS, volley);
    frame = requestAnimationFrame(drawFrame);
  }

  return { start, stop };
}
