import { picture } from "./shared.js";

const SPACING = 66;
const DOT_RADIUS = 26;
const TILE_SIZE = 320;
const GAP = 44;
const ROWS_OF_EACH = [1, 2, 3, 4];

/**
 * A triangle of dots with `rows` rows, 1 + 2 + … + rows dots in all, in the middle of its tile.
 * @param {number} rows
 * @param {number} centreX
 * @param {number} centreY
 */
function triangle(rows, centreX, centreY) {
  const dots = [];
  const rise = SPACING * 0.88;
  const bottom = centreY + ((rows - 1) * rise) / 2;
  for (let row = 1; row <= rows; row++) {
    const y = bottom - (rows - row) * rise;
    for (let place = 0; place < row; place++) {
      dots.push(`<circle cx="${centreX + (place - (row - 1) / 2) * SPACING}" cy="${y}" r="${DOT_RADIUS}"/>`);
    }
  }
  return dots.join("");
}

export function draw() {
  // Read like a page: three shapes on the top row, the fourth and the question below.
  const top = (900 - 2 * TILE_SIZE - GAP) / 2;
  const places = [0, 1, 2].map((column) => ({
    x: (1200 - 3 * TILE_SIZE - 2 * GAP) / 2 + column * (TILE_SIZE + GAP),
    y: top,
  }));
  places.push(
    ...[0, 1].map((column) => ({
      x: (1200 - 2 * TILE_SIZE - GAP) / 2 + column * (TILE_SIZE + GAP),
      y: top + TILE_SIZE + GAP,
    })),
  );
  const tiles = places.map(({ x, y }, index) => {
    const centreX = x + TILE_SIZE / 2;
    const centreY = y + TILE_SIZE / 2;
    const rows = ROWS_OF_EACH[index];
    const tile = `<rect x="${x}" y="${y}" width="${TILE_SIZE}" height="${TILE_SIZE}" rx="40"
      fill="url(#${rows ? "ink" : "orange"})" filter="url(#round)"/>`;
    const inside = rows
      ? `<g fill="url(#gold)" filter="url(#round-small)">${triangle(rows, centreX, centreY)}</g>`
      : `<use href="#question-mark" transform="translate(${centreX} ${centreY + 14}) scale(.88)" stroke="#fff"/>`;
    return tile + inside;
  });
  return picture("paper", `<g filter="url(#shadow)">${tiles.join("")}</g>`);
}
