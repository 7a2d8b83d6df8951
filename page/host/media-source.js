import { textOf } from "../base/text.js";

/**
 * Where a question's picture or clip is loaded from; empty when it has none.
 * @param {QuizQuestion} question
 */
export const mediaSourceOf = (question) => textOf(question._tempObjectUrl || question.resolvedMedia || question.media);

/**
 * The name by which a notice calls a question's file: the stored one, rather than that of a temporary URL.
 * @param {QuizQuestion} question
 */
export const mediaNameOf = (question) => cleanFileName(textOf(question.media) || mediaSourceOf(question));

/** @param {string} [rawPath] A path or a URL. */
export function cleanFileName(rawPath) {
  if (!rawPath) return "No file specified";
  try {
    const path = decodeURIComponent(rawPath).replace(/^asset:\/\/localhost\/?/i, "");
    return path.split(/[/\\]/).at(-1) || path;
  } catch {
    return rawPath;
  }
}
