/** How a control of a question card writes its row. The preview reads a row through the same rule. */
import { emptyOptions } from "./rows.js";

/** @typedef {HTMLInputElement | HTMLSelectElement} FieldControl */

/**
 * Stores a control's value in its row: a round as a number, an option text into `options`, every other field as typed.
 * @param {QuizQuestion} row
 * @param {string} field the control's `data-field`
 * @param {string} value
 */
export function storeField(row, field, value) {
  const letter = field.match(/^option([ABCD])$/)?.[1];
  if (letter) {
    if (!(row.options instanceof Object)) row.options = emptyOptions();
    row.options[/** @type {OptionLetter} */ (letter)] = value;
  } else if (field === "round") {
    row.round = Number(value);
  } else {
    /** @type {Record<string, unknown>} */ (/** @type {unknown} */ (row))[field] = value;
  }
}

/**
 * Which of a card's two answer controls is the row's: the choice list, or the text field.
 * @param {{ type: unknown }} row
 */
export const answerControlOf = ({ type }) => (type === "mc" ? "mc" : "plain");

/**
 * Brings a row up to date from its card. Of the two answer controls, the one for the row's type counts.
 * @param {QuizQuestion} row
 * @param {Element} card
 */
export function readRowFromCard(row, card) {
  const controls = /** @type {FieldControl[]} */ ([...card.querySelectorAll(".creator-field[data-field]")]);
  const type = controls.find((control) => control.dataset.field === "type")?.value ?? row.type;
  for (const control of controls) {
    const answerFor = control.dataset.for;
    if (answerFor && answerFor !== answerControlOf({ type })) continue;
    storeField(row, control.dataset.field ?? "", control.value);
  }
}
