/** The rules of the final screen: who ranks where, and what a score is worth without teams. */

/** @typedef {{ name: string, total: number, rank: number, scores: (number | undefined)[] }} Standing */

/**
 * Competition ranking: totals 12, 12, 9 rank 1, 1, 3.
 * @param {number} total
 * @param {number[]} totals
 */
const rankOf = (total, totals) => 1 + totals.filter((other) => other > total).length;

/** @param {(number | undefined)[]} scores */
const totalOf = (scores) => scores.reduce((/** @type {number} */ sum, score) => sum + (score ?? 0), 0);

/**
 * @param {string[]} teams
 * @param {import("./state.js").RoundScoreTable} roundScores
 * @returns {Standing[]} Best first; equal totals keep the order of `teams`.
 */
export function standingsOf(teams, roundScores) {
  const entries = teams.map((name) => {
    const scores = roundScores.get(name) ?? [];
    return { name, scores, total: totalOf(scores) };
  });
  const totals = entries.map(({ total }) => total);
  return entries
    .map((entry) => ({ ...entry, rank: rankOf(entry.total, totals) }))
    .sort((first, second) => first.rank - second.rank);
}

/** In whole percent, so that a half is exactly a half and rounds up. */
const BANDS = [
  { percent: 90, label: "Trivia royalty" },
  { percent: 75, label: "Kettle Quarry heroes" },
  { percent: 55, label: "Strong showing" },
  { percent: 35, label: "Respectable effort" },
  { percent: 0, label: "Excellent team name" },
];

/**
 * The scoring guide's bands, best first. In a very short quiz some hold no score, and are left out.
 * @param {number} questionCount
 */
export function scoringBands(questionCount) {
  const lows = BANDS.map(({ percent }) => Math.round((percent * questionCount) / 100));
  const highs = [questionCount, ...lows.map((low) => low - 1)];
  const bands = BANDS.map(({ label }, index) => ({ label, low: lows[index], high: highs[index] }));
  return bands.filter(({ low, high }) => low <= high);
}
