/**
 * @typedef {{ first: number, last: number }} Table The question numbers that one table has lines for.
 * @typedef {{ round: number, roundCount: number, tables: Table[] }} Sheet
 */

const MOST_LINES_IN_ONE_TABLE = 10;

/**
 * @param {number} count
 * @returns {Table[]}
 */
function tablesFor(count) {
  if (count <= MOST_LINES_IN_ONE_TABLE) return [{ first: 1, last: count }];
  const half = Math.ceil(count / 2);
  return [
    { first: 1, last: half },
    { first: half + 1, last: count },
  ];
}

/**
 * One sheet for each round that has questions. The others keep their numbers, as they do in the game.
 * @param {number[]} counts
 * @returns {Sheet[]}
 */
export function sheetsFor(counts) {
  return counts.flatMap((count, index) =>
    Number.isInteger(count) && count > 0
      ? [{ round: index + 1, roundCount: counts.length, tables: tablesFor(count) }]
      : [],
  );
}
