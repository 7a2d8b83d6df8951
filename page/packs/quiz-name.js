/**
 * The display name for a file or package name: "Pub-Quiz.csv" gives "Pub Quiz".
 *
 * @param {string} name
 */
export const formatQuizName = (name) => name.replace(/\.csv$/i, "").replaceAll("-", " ");
