/** What a pack must be before the editor stores or exports it. Nothing here needs the page. */
import { textOf } from "../base/text.js";
import { isSafePackId } from "../packs/pack-id.js";
import { isValidPackVersion } from "../packs/pack-release.js";
import { OPTION_LETTERS } from "../packs/question-types.js";
import { MAX_ROUND } from "../packs/rounds.js";
import { isLetterAnswer } from "./rows.js";

/**
 * @typedef {object} Refusal
 * @property {string} message the status to show
 * @property {number} [rowIndex] the row to bring into view
 * @property {"packVersion" | "packId"} [field] the field to focus
 */

/** @typedef {"save" | "export"} StoringAction */

/** @param {QuizQuestion} row */
function isIncomplete(row) {
  if (!textOf(row.question).trim()) return true;
  if (row.type !== "mc") return !textOf(row.answer).trim();
  return OPTION_LETTERS.some((letter) => textOf(row.options?.[letter]) === "") || !isLetterAnswer(row.answer);
}

/** @param {readonly QuizQuestion[]} rows */
function incompleteRow(rows) {
  const rowIndex = rows.findIndex(isIncomplete);
  if (rowIndex < 0) return null;
  const missing =
    rows[rowIndex].type === "mc" ? "is missing one or more MC option texts" : "is missing a question or answer";
  return { message: `⚠️ Question ${rowIndex + 1} ${missing}.`, rowIndex };
}

/** @param {readonly QuizQuestion[]} rows */
const noRows = (rows) => (rows.length === 0 ? true : null);

/** @param {string} packVersion */
function badVersion(packVersion) {
  if (isValidPackVersion(packVersion)) return null;
  const message = "⚠️ Release Version must use semantic versioning, for example 1.0.0 or 1.1.0-beta.1.";
  return { message, field: /** @type {const} */ ("packVersion") };
}

/**
 * The game plays the rounds from 1 up to the highest, and a package with any other round cannot be installed again.
 * @param {readonly QuizQuestion[]} rows
 */
function badRound(rows) {
  const rowIndex = rows.findIndex(({ round }) => !(Number.isInteger(round) && round >= 1 && round <= MAX_ROUND));
  if (rowIndex < 0) return null;
  const message = `⚠️ Question ${rowIndex + 1} has round ${textOf(rows[rowIndex].round) || "(empty)"}: a round must be a whole number from 1 to ${MAX_ROUND}.`;
  return { message, rowIndex };
}

/** @param {string} packId trimmed */
function badPackId(packId) {
  if (packId === "" || isSafePackId(packId)) return null;
  const message = '⚠️ Pack ID must not contain "/", "\\" or "..", and must not be ".".';
  return { message, field: /** @type {const} */ ("packId") };
}

/**
 * The first reason not to store the pack, in the order the user meets them; null when there is none.
 * @param {{ rows: readonly QuizQuestion[], packVersion: string, packId: string }} pack the fields trimmed
 * @param {StoringAction} action
 * @returns {Refusal | null}
 */
export function refusalOf({ rows, packVersion, packId }, action) {
  const emptyMessage =
    action === "save"
      ? "⚠️ Add at least one question before saving."
      : "⚠️ Nothing to export — add some questions first.";
  /** @type {(() => Refusal | true | null)[]} */
  const checks =
    action === "save"
      ? [() => incompleteRow(rows), () => noRows(rows)]
      : [() => noRows(rows), () => incompleteRow(rows)];
  checks.push(
    () => badVersion(packVersion),
    () => badRound(rows),
    () => badPackId(packId),
  );
  for (const check of checks) {
    const refusal = check();
    if (refusal === true) return { message: emptyMessage };
    if (refusal) return refusal;
  }
  return null;
}
