/** Rolls a list that is too long for its box past the audience, over and over. */

const START_DELAY_MS = 3000;
const STEP_MS = 30;
const STEP_PIXELS = 0.5;

/** @type {number | undefined} */
let startTimeout;
/** @type {number | undefined} */
let stepInterval;

/** @param {HTMLElement} list */
export function startAutoScroll(list) {
  stopAutoScroll();
  list.scrollTop = 0;
  // Kept here because an element's own offset may be rounded to whole pixels.
  let position = 0;
  const greatestOffset = () => list.scrollHeight - list.clientHeight;
  const step = () => {
    position += STEP_PIXELS;
    if (position >= greatestOffset()) position = 0;
    list.scrollTop = position;
  };
  startTimeout = window.setTimeout(() => {
    if (greatestOffset() > 0) stepInterval = window.setInterval(step, STEP_MS);
  }, START_DELAY_MS);
}

export function stopAutoScroll() {
  clearTimeout(startTimeout);
  clearInterval(stepInterval);
}
