/** Plays one row of the editor on the question screen, as it stands, saved or not. */
import { previewQuestion } from "../host/preview.js";
import { cardOf } from "./question-grid.js";
import { readRowFromCard } from "./row-fields.js";
import { creator } from "./state.js";

/** @param {number} index */
export function startPreviewMode(index) {
  const row = creator.rows[index];
  const card = cardOf(index);
  if (!row) return;
  if (card) readRowFromCard(row, card);
  // A copy through JSON: the picked file stays with the editor, its temporary URL goes along to show it.
  const copy = JSON.parse(JSON.stringify({ ...row, _tempFile: undefined }));
  previewQuestion({ ...copy, round: 1 });
}
