import { picture, round1 } from "./shared.js";

const CENTRE_X = 600;
const CENTRE_Y = 470;
const RADIUS = 330;

// A quarter past three: the minute hand on the 3, and the hour hand a quarter of the way on from the 3 to the 4.
const MINUTES = 15;
const HOURS = 3 + MINUTES / 60;

/**
 * A point `reach` from the centre, in the direction of `turn` (0 at twelve o'clock, 1 a whole turn clockwise).
 * @param {number} turn
 * @param {number} reach
 */
function toward(turn, reach) {
  const angle = turn * 2 * Math.PI;
  return [round1(CENTRE_X + Math.sin(angle) * reach), round1(CENTRE_Y - Math.cos(angle) * reach)];
}

/**
 * A hand: a bold bar from a short tail behind the centre out to its rounded tip.
 * @param {number} turn
 * @param {number} length
 */
const hand = (turn, length) => `M${toward(turn, -length * 0.16)}L${toward(turn, length)}`;

export function draw() {
  const ticks = [];
  for (let minute = 0; minute < 60; minute++) {
    const long = minute % 5 === 0;
    ticks.push(`M${toward(minute / 60, RADIUS - 26)}L${toward(minute / 60, RADIUS - (long ? 62 : 40))}`);
  }
  const numerals = Array.from({ length: 12 }, (_, index) => {
    const [x, y] = toward((index + 1) / 12, RADIUS - 120);
    return `<text x="${x}" y="${round1(y + 25)}">${index + 1}</text>`;
  });
  return picture(
    "lagoon",
    `<ellipse cx="${CENTRE_X}" cy="${CENTRE_Y + RADIUS + 40}" rx="${RADIUS}" ry="40" fill="url(#contact-shadow)"/>
    <g filter="url(#shadow)">
      <circle cx="${CENTRE_X}" cy="${CENTRE_Y}" r="${RADIUS + 36}" fill="url(#orange)" filter="url(#round-large)"/>
      <circle cx="${CENTRE_X}" cy="${CENTRE_Y}" r="${RADIUS}" fill="url(#cream)"/>
    </g>
    <path d="${ticks.join("")}" stroke="#2b276b" stroke-width="6" stroke-linecap="round"/>
    <g font-family="'M PLUS 1'" font-weight="900" font-size="70" fill="#2b276b" text-anchor="middle">${numerals.join("")}</g>
    <g filter="url(#shadow-small)">
      <path d="${hand(HOURS / 12, RADIUS * 0.52)}" stroke="#2b276b" stroke-width="46" stroke-linecap="round"/>
      <path d="${hand(MINUTES / 60, RADIUS * 0.84)}" stroke="#ea520c" stroke-width="20" stroke-linecap="round"/>
      <circle cx="${CENTRE_X}" cy="${CENTRE_Y}" r="26" fill="url(#gold)" filter="url(#round-small)"/>
    </g>
    <path d="M${CENTRE_X - RADIUS * 0.7} ${CENTRE_Y - RADIUS * 0.5}A${RADIUS * 0.86} ${RADIUS * 0.86} 0 0 1 ${CENTRE_X - RADIUS * 0.2} ${CENTRE_Y - RADIUS * 0.8}"
      fill="none" stroke="#fff" stroke-opacity=".7" stroke-width="16" stroke-linecap="round"/>`,
  );
}
