import { $ } from "../ui/dom.js";

/** The question's sizes are multiplied by this custom property; see question.css. */
const SCALE_PROPERTY = "--fit";
const SMALLEST_SCALE = 0.2;
/** Each step halves the range of scales and costs one layout of the card. */
const SEARCH_STEPS = 5;

/** Scales the shown question down until all of it is inside its card. One that fits costs a single layout. */
export function fitQuestion() {
  const card = $(".qs-card-shell");
  const content = $(".qs-card-content", card);
  /** @param {number} scale */
  const fitsAt = (scale) => {
    content.style.setProperty(SCALE_PROPERTY, String(scale));
    return content.offsetHeight <= card.clientHeight;
  };

  if (fitsAt(1)) return;
  let fitting = SMALLEST_SCALE;
  let overflowing = 1;
  for (let step = 0; step < SEARCH_STEPS; step++) {
    const scale = (fitting + overflowing) / 2;
    if (fitsAt(scale)) fitting = scale;
    else overflowing = scale;
  }
  content.style.setProperty(SCALE_PROPERTY, String(fitting));
}

/** Fits again when the card's room changes (window size, full-screen layout) and when its media arrives or fails. */
export function bindQuestionFit() {
  const card = $(".qs-card-shell");
  new ResizeObserver(fitQuestion).observe(card);
  // These events don't bubble, and capturing them comes before the notice of a failure is in place.
  for (const type of ["load", "error"]) {
    card.addEventListener(type, () => requestAnimationFrame(fitQuestion), { capture: true });
  }
}
