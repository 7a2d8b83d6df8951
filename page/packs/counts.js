/** @param {{round?: unknown} | null} question */
function countedRoundOf(question) {
  const round = question?.round;
  // Turning a record into a number can throw, and no record is a round.
  return (typeof round !== "object" && Number(round)) || 1;
}

/**
 * A pack's counts, from its questions when it has them and else as it stored them. A round that is 0 or no number
 * counts as round 1.
 *
 * @param {{questions?: readonly {round?: unknown}[], questionCount?: number, roundCount?: number}} record
 * @returns {PackCounts}
 */
export function countsOf({ questions, questionCount, roundCount }) {
  if (!Array.isArray(questions)) return { questionCount: questionCount ?? 0, roundCount: roundCount ?? 1 };
  return { questionCount: questions.length, roundCount: Math.max(1, new Set(questions.map(countedRoundOf)).size) };
}
