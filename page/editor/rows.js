/** The question rows as the editor holds them, and the media paths it proposes for them. Nothing here needs the page. */
import { textOf } from "../base/text.js";
import { OPTION_LETTERS } from "../packs/question-types.js";

export const DEFAULT_CATEGORY = "General Knowledge";

/** @returns {QuestionOptions} */
export const emptyOptions = () => ({ A: "", B: "", C: "", D: "" });

/**
 * @param {number} [round]
 * @returns {QuizQuestion}
 */
export const blankRow = (round = 1) => ({
  round,
  type: "text",
  category: DEFAULT_CATEGORY,
  question: "",
  answer: "",
  media: "",
  options: emptyOptions(),
});

/**
 * "Pub Night 2" gives "pub-night-2", "Café Quiz!" gives "caf-quiz".
 * @param {string} text
 */
export const slugify = (text) =>
  text
    .toLowerCase()
    .trim()
    .replace(/\s+/g, "-")
    .replace(/[^A-Za-z0-9_-]/g, "")
    .replace(/-+/g, "-");

/**
 * A media path as the editor shows it: the built-in packs' asset paths lose their "assets/packs/".
 * @param {unknown} path
 */
export function normalizeMediaPath(path) {
  if (typeof path !== "string" || path === "") return "";
  const trimmed = path.trim();
  return trimmed.startsWith("assets/packs/media/") ? trimmed.slice("assets/packs/".length) : trimmed;
}

/**
 * Where a newly picked file is shown to go: beside the first file of the pack that lies in a folder, else in a folder
 * named after the pack.
 * @param {readonly QuizQuestion[]} rows
 * @param {string} packName
 * @param {string} fileName
 */
export function proposedMediaPath(rows, packName, fileName) {
  const placed = rows
    .map((row) => (typeof row.media === "string" ? row.media : ""))
    .find((media) => {
      return media.trim() !== "" && media.includes("/");
    });
  const folder = placed
    ? placed.slice(0, placed.lastIndexOf("/"))
    : `media/${slugify(packName.trim()) || "custom-pack"}`;
  return `${folder}/${fileName}`;
}

/**
 * A stored question as a row: its own copy, with every option present.
 * @param {QuizQuestion} question
 * @returns {QuizQuestion}
 */
export function rowFromStored(question) {
  const options = question.options instanceof Object ? question.options : emptyOptions();
  return { ...question, media: normalizeMediaPath(question.media), options };
}

/**
 * A copy that a later edit of the row cannot reach into, with the picked file kept.
 * @param {QuizQuestion} row
 * @returns {QuizQuestion}
 */
export const detachedRow = (row) => ({ ...row, options: { ...emptyOptions(), ...row.options } });

/**
 * Whether loading other questions would lose something the user wrote.
 * @param {QuizQuestion} row
 */
export const hasContent = (row) => [row.question, row.answer, row.media].some((text) => textOf(text).trim());

/** @param {unknown} value */
export const isLetterAnswer = (value) => OPTION_LETTERS.some((letter) => letter === value);
