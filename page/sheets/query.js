/** The address of the sheet page, whose query is all that the page knows of the pack. */

const SHEET_PAGE = "assets/printable_answer_sheet.html";

/**
 * @param {string} quizName
 * @param {number[]} counts The number of questions in rounds 1, 2, 3 and so on.
 */
export function sheetPageAddress(quizName, counts) {
  // An imported name may hold half of a surrogate pair, which no URL can carry.
  const name = encodeURIComponent(quizName.replace(/\p{Surrogate}/gu, "\uFFFD"));
  return `${SHEET_PAGE}?quiz=${name}&rounds=${counts.join(",")}`;
}

/** @param {string} query */
export function readSheetQuery(query) {
  const values = new URLSearchParams(query);
  return {
    quizName: values.get("quiz") || "Trivia Quiz Pack",
    counts: (values.get("rounds") || "10,10,10").split(",").map(Number),
  };
}
