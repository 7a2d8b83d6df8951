import { picture, randomSource } from "./shared.js";

/*
 * A maze with three ways in along the bottom, A, B and C, and a picnic basket inside. The cells are shared out
 * between the three entrances first, the basket's cell going to B along a winding path, and each share is then made
 * into a maze of its own with no loops. So only B reaches the basket, by exactly one route, and A and C wander
 * into dead ends. `draw` checks all of that before it draws.
 */

const COLUMNS = 10;
const ROWS = 7;
const CELL = 94;
const LEFT = (1200 - COLUMNS * CELL) / 2;
const TOP = 70;
const ENTRANCES = { A: 1, B: 5, C: 8 };
const BASKET = { row: 0, column: 2 };

/** @typedef {{ row: number, column: number }} Cell */

/** @param {Cell} cell */
const key = ({ row, column }) => row * COLUMNS + column;

/** @param {Cell} cell */
function neighbours({ row, column }) {
  return [
    { row: row - 1, column },
    { row: row + 1, column },
    { row, column: column - 1 },
    { row, column: column + 1 },
  ].filter((next) => next.row >= 0 && next.row < ROWS && next.column >= 0 && next.column < COLUMNS);
}

/**
 * @template T
 * @param {T[]} items
 * @param {() => number} random
 */
function shuffled(items, random) {
  const out = [...items];
  for (let index = out.length - 1; index > 0; index--) {
    const other = Math.floor(random() * (index + 1));
    [out[index], out[other]] = [out[other], out[index]];
  }
  return out;
}

/**
 * A random path without repeats from `from` to `to`, by depth-first search in a random order.
 * @param {Cell} from
 * @param {Cell} to
 * @param {() => number} random
 * @returns {Cell[]}
 */
function winding(from, to, random) {
  const seen = new Set([key(from)]);
  /** @type {Cell[]} */
  const path = [from];
  /** @returns {boolean} */
  const walk = () => {
    const here = path[path.length - 1];
    if (key(here) === key(to)) return true;
    if (path.length > 26) return false;
    for (const next of shuffled(neighbours(here), random)) {
      if (seen.has(key(next))) continue;
      seen.add(key(next));
      path.push(next);
      if (walk()) return true;
      path.pop();
    }
    return false;
  };
  return walk() ? path : [];
}

/**
 * One attempt at a maze; it answers null when the shares come out too lopsided to look like a fair choice.
 * @param {number} seed
 */
function attempt(seed) {
  const random = randomSource(seed);
  const entrance = (/** @type {number} */ column) => ({ row: ROWS - 1, column });
  /** @type {Map<number, string>} */
  const owner = new Map();
  const route = winding(entrance(ENTRANCES.B), BASKET, random);
  if (route.length < 14) return null;
  for (const cell of route) owner.set(key(cell), "B");
  for (const [name, column] of Object.entries(ENTRANCES)) {
    if (name !== "B") {
      if (owner.has(key(entrance(column)))) return null;
      owner.set(key(entrance(column)), name);
    }
  }
  // Grow the shares from their cells, a random free neighbour at a time, the smallest share first.
  while (owner.size < ROWS * COLUMNS) {
    const sizes = Object.keys(ENTRANCES).map((name) => [...owner.values()].filter((value) => value === name).length);
    const order = Object.keys(ENTRANCES).sort(
      (first, second) =>
        sizes[Object.keys(ENTRANCES).indexOf(first)] -
        sizes[Object.keys(ENTRANCES).indexOf(second)] +
        (random() - 0.5) * 6,
    );
    let grown = false;
    for (const name of order) {
      const frontier = [];
      for (let row = 0; row < ROWS; row++) {
        for (let column = 0; column < COLUMNS; column++) {
          const cell = { row, column };
          if (!owner.has(key(cell)) && neighbours(cell).some((next) => owner.get(key(next)) === name))
            frontier.push(cell);
        }
      }
      if (frontier.length > 0) {
        owner.set(key(frontier[Math.floor(random() * frontier.length)]), name);
        grown = true;
        break;
      }
    }
    if (!grown) return null;
  }
  const sizes = Object.keys(ENTRANCES).map((name) => [...owner.values()].filter((value) => value === name).length);
  if (Math.min(...sizes) < 16) return null;
  // Within each share, a spanning tree by a random depth-first walk: every cell reached once, no loops.
  /** @type {Set<string>} */
  const passages = new Set();
  const visited = new Set();
  for (const [name, column] of Object.entries(ENTRANCES)) {
    const stack = [entrance(column)];
    visited.add(key(entrance(column)));
    while (stack.length > 0) {
      const here = stack[stack.length - 1];
      const next = shuffled(neighbours(here), random).find(
        (cell) => owner.get(key(cell)) === name && !visited.has(key(cell)),
      );
      if (!next) {
        stack.pop();
        continue;
      }
      visited.add(key(next));
      passages.add([key(here), key(next)].sort((a, b) => a - b).join("-"));
      stack.push(next);
    }
  }
  return { passages, owner };
}

/**
 * How many routes lead from a way in to the basket without going back on themselves.
 * @param {Set<string>} passages
 * @param {number} column
 */
function routesToBasket(passages, column) {
  const open = (/** @type {Cell} */ from, /** @type {Cell} */ to) =>
    passages.has([key(from), key(to)].sort((a, b) => a - b).join("-"));
  /** @type {(cell: Cell, seen: Set<number>) => number} */
  const count = (cell, seen) => {
    if (key(cell) === key(BASKET)) return 1;
    let routes = 0;
    for (const next of neighbours(cell)) {
      if (open(cell, next) && !seen.has(key(next))) routes += count(next, new Set([...seen, key(next)]));
    }
    return routes;
  };
  const start = { row: ROWS - 1, column };
  return count(start, new Set([key(start)]));
}

function maze() {
  for (let seed = 1; seed < 500; seed++) {
    const made = attempt(seed);
    if (!made) continue;
    const routes = Object.fromEntries(
      Object.entries(ENTRANCES).map(([name, column]) => [name, routesToBasket(made.passages, column)]),
    );
    if (routes.A === 0 && routes.B === 1 && routes.C === 0) return made.passages;
  }
  throw new Error("No maze came out with B as its one way to the basket.");
}

export function draw() {
  const passages = maze();
  const open = (/** @type {number} */ first, /** @type {number} */ second) =>
    passages.has([first, second].sort((a, b) => a - b).join("-"));
  const walls = [];
  for (let row = 0; row <= ROWS; row++) {
    for (let column = 0; column < COLUMNS; column++) {
      const above = { row: row - 1, column };
      const below = { row, column };
      const isEntrance = row === ROWS && Object.values(ENTRANCES).includes(column);
      const isInner = row > 0 && row < ROWS;
      if (isEntrance || (isInner && open(key(above), key(below)))) continue;
      walls.push(`M${LEFT + column * CELL} ${TOP + row * CELL}h${CELL}`);
    }
  }
  for (let column = 0; column <= COLUMNS; column++) {
    for (let row = 0; row < ROWS; row++) {
      const isInner = column > 0 && column < COLUMNS;
      if (isInner && open(key({ row, column: column - 1 }), key({ row, column }))) continue;
      walls.push(`M${LEFT + column * CELL} ${TOP + row * CELL}v${CELL}`);
    }
  }
  const labels = Object.entries(ENTRANCES).map(([name, column]) => {
    const x = LEFT + (column + 0.5) * CELL;
    const y = TOP + ROWS * CELL + 62;
    return `<circle cx="${x}" cy="${y}" r="44" fill="url(#orange)" filter="url(#round-small)"/>
      <text x="${x}" y="${y + 22}">${name}</text>`;
  });
  const basketX = LEFT + (BASKET.column + 0.5) * CELL;
  const basketY = TOP + (BASKET.row + 0.5) * CELL;
  return picture(
    "paper",
    `<pattern id="basket-check" width="20" height="20" patternUnits="userSpaceOnUse">
      <rect width="20" height="20" fill="#fff"/><rect width="10" height="20" fill="#f0443e" opacity=".7"/>
      <rect width="20" height="10" fill="#f0443e" opacity=".7"/>
    </pattern>
    <rect x="${LEFT - 20}" y="${TOP - 20}" width="${COLUMNS * CELL + 40}" height="${ROWS * CELL + 40}" rx="26"
      fill="#bfe9a0"/>
    <path d="${walls.join("")}" stroke="#0e5a3a" stroke-opacity=".35" stroke-width="26" stroke-linecap="round"
      transform="translate(4 8)" filter="url(#blur-small)"/>
    <path d="${walls.join("")}" stroke="url(#green)" stroke-width="22" stroke-linecap="round"/>
    <g transform="translate(${basketX} ${basketY + 8}) scale(1.22)" filter="url(#shadow-small)">
      <path d="M-26-8C-26-44 26-44 26-8" fill="none" stroke="#8a4a1e" stroke-width="8"/>
      <path d="M-34-10H34L26 26H-26Z" fill="url(#wood)"/>
      <path d="M-34-10H34L30 4H-30Z" fill="url(#basket-check)"/>
      <path d="M-24 12H24M-22 20H22" stroke="#8a4a1e" stroke-width="3" opacity=".6"/>
    </g>
    <g filter="url(#shadow-small)" font-family="'M PLUS 1'" font-weight="900" font-size="60" fill="#fff"
      text-anchor="middle">${labels.join("")}</g>`,
  );
}
