/** The card's sizes are multiplied by this custom property; see question.css. */
const SCALE_PROPERTY = "--fit";
const SMALLEST_SCALE = 0.2;
/** Each step halves the range of scales and costs one layout of the card. */
const SEARCH_STEPS = 5;

const questionCard = () => /** @type {HTMLElement} */ (document.querySelector(".qs-card-shell"));

/**
 * @param {HTMLElement} card
 * @param {number} scale
 */
function fitsAt(card, scale) {
  card.style.setProperty(SCALE_PROPERTY, String(scale));
  return card.scrollHeight <= card.clientHeight;
}

/** Scales the shown question down until all of it is inside its card. One that fits costs a single layout. */
export function fitQuestion() {
  const card = questionCard();
  if (fitsAt(card, 1)) return;
  let fitting = SMALLEST_SCALE;
  let overflowing = 1;
  for (let step = 0; step < SEARCH_STEPS; step++) {
    const scale = (fitting + overflowing) / 2;
    if (fitsAt(card, scale)) fitting = scale;
    else overflowing = scale;
  }
  card.style.setProperty(SCALE_PROPERTY, String(fitting));
}

/** Fits again whenever the card's room changes (window size, full-screen layout) or its picture arrives or fails. */
export function bindQuestionFit() {
  const card = questionCard();
  new ResizeObserver(fitQuestion).observe(card, { box: "border-box" });
  card.addEventListener("load", fitQuestion, { capture: true });
}
