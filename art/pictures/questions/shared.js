/** What the question drawings share. Each is 1200 by 900, the 4 : 3 of the question screen's picture. */

export const WIDTH = 1200;
export const HEIGHT = 900;

/**
 * A whole drawing: its own ground, so that it reads the same on the light and the dark themes.
 * @param {string} ground a paint of the kit, such as "night", "paper" or "lagoon"
 * @param {string} content
 */
export const picture = (ground, content) =>
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${WIDTH} ${HEIGHT}">` +
  `<rect width="${WIDTH}" height="${HEIGHT}" fill="url(#${ground})"/>${content}</svg>`;

/** @param {number} value */
const short = (value) => String(Math.round(value * 10) / 10);

/**
 * A smooth closed path through the points: each stretch a cubic curve whose tangents follow the neighbours
 * (Catmull-Rom), so that a coastline of a few dozen places does not look like a polygon.
 * @param {[number, number][]} points
 * @param {number} [tension] 0 gives straight lines, 1 the full curve
 */
export function smoothClosedPath(points, tension = 0.5) {
  const count = points.length;
  const at = (/** @type {number} */ index) => points[(index + count) % count];
  let path = `M${short(points[0][0])} ${short(points[0][1])}`;
  for (let index = 0; index < count; index++) {
    const [before, from, to, after] = [at(index - 1), at(index), at(index + 1), at(index + 2)];
    const first = [from[0] + ((to[0] - before[0]) / 6) * tension, from[1] + ((to[1] - before[1]) / 6) * tension];
    const second = [to[0] - ((after[0] - from[0]) / 6) * tension, to[1] - ((after[1] - from[1]) / 6) * tension];
    path += `C${short(first[0])} ${short(first[1])} ${short(second[0])} ${short(second[1])} ${short(to[0])} ${short(to[1])}`;
  }
  return `${path}Z`;
}

/**
 * A small deterministic random source, so that a drawing comes out the same at every render.
 * @param {number} seed
 */
export function randomSource(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let mixed = state;
    mixed = Math.imul(mixed ^ (mixed >>> 15), mixed | 1);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), mixed | 61);
    return ((mixed ^ (mixed >>> 14)) >>> 0) / 4294967296;
  };
}

/** @param {number} value */
export const round1 = (value) => Math.round(value * 10) / 10;
