import { isOptionLetter, isQuestionType, OPTION_LETTERS } from "./question-types.js";
import { MAX_ROUND } from "./rounds.js";

const REQUIRED_COLUMNS = ["round", "type", "question", "answer", "media"];

/**
 * Splits CSV text into rows of trimmed cells and leaves out the blank rows. It never fails: a quote left open takes
 * the rest of the text.
 *
 * @param {string} text
 */
export function parseCSV(text) {
  /** @type {string[][]} */
  const rows = [];
  /** @type {string[]} */
  let row = [];
  let cell = "";
  let isQuoted = false;

  const endCell = () => {
    row.push(cell.trim());
    cell = "";
  };
  const endRow = () => {
    endCell();
    if (row.some(Boolean)) rows.push(row);
    row = [];
  };

  for (let index = 0; index < text.length; index++) {
    const character = text[index];
    if (character === '"') {
      if (isQuoted && text[index + 1] === '"') cell += text[++index];
      else isQuoted = !isQuoted;
    } else if (isQuoted) cell += character;
    else if (character === ",") endCell();
    // The row between the two halves of a CRLF is blank, and so is left out like any other.
    else if (character === "\n" || character === "\r") endRow();
    else cell += character;
  }
  endRow();
  return rows;
}

/**
 * The letter that a multiple-choice answer means: the letter itself, or the one option whose text it repeats.
 *
 * @param {string} answer
 * @param {QuestionOptions} options
 */
function answerLetter(answer, options) {
  const upperCased = answer.toUpperCase();
  if (isOptionLetter(upperCased)) return upperCased;
  const matches = OPTION_LETTERS.filter((letter) => options[letter].toUpperCase() === upperCased);
  return matches.length === 1 ? matches[0] : "A";
}

/**
 * @param {Record<string, string>} cells by column name
 * @param {number} rowNumber
 */
function questionFromRow(cells, rowNumber) {
  const refusal = (/** @type {string} */ reason) => new Error(`Row ${rowNumber}: ${reason}.`);
  const round = Number(cells.round);
  const type = cells.type.toLowerCase();
  if (!Number.isInteger(round) || round < 1) throw refusal("round must be a positive integer");
  if (round > MAX_ROUND) throw refusal(`round must be at most ${MAX_ROUND}`);
  if (!isQuestionType(type)) throw refusal(`invalid type "${type}"`);
  if (!cells.question || !cells.answer) throw refusal("question and answer are required");
  if (type !== "mc") return /** @type {QuizQuestion} */ ({ ...cells, round, type });

  const { optiona: A = "", optionb: B = "", optionc: C = "", optiond: D = "", ...otherCells } = cells;
  const options = { A, B, C, D };
  const answer = answerLetter(cells.answer, options);
  return /** @type {QuizQuestion} */ ({ ...otherCells, round, type, answer, options });
}

/**
 * Each column name once, in the order it first appears, with the column whose cell it takes: the last of that name.
 * Rows are read through this, so that a header of many empty or repeated columns costs nothing per row.
 *
 * @param {string[]} header
 * @returns {[string, number][]}
 */
function fieldsOf(header) {
  /** @type {Map<string, number>} */
  const columns = new Map();
  for (const [column, name] of header.entries()) columns.set(name.toLowerCase(), column);
  return [...columns];
}

/**
 * The questions of a CSV file. The first problem refuses the whole file, with a message for the user.
 *
 * @param {string} text
 * @returns {QuizQuestion[]}
 */
export function questionsFromCSV(text) {
  const [header, ...rows] = parseCSV(text.replace(/^\uFEFF/, ""));
  if (rows.length === 0) throw new Error("The CSV has no question rows.");

  const fields = fieldsOf(header);
  const names = new Set(fields.map(([name]) => name));
  const missing = REQUIRED_COLUMNS.filter((name) => !names.has(name));
  if (missing.length > 0) throw new Error(`Missing CSV columns: ${missing.join(", ")}`);

  return rows.map((row, index) => {
    const cells = Object.fromEntries(fields.map(([name, column]) => [name, row[column] ?? ""]));
    return questionFromRow(cells, index + 2);
  });
}
