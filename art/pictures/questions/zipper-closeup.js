import { picture, round1 } from "./shared.js";

const PITCH = 46;
const SLIDER_TOP = 330;
const SLIDER_BOTTOM = 560;

/**
 * One metal tooth, drawn pointing right from its tape edge, at a place and an angle.
 * @param {number} x
 * @param {number} y
 * @param {number} angle degrees
 */
const tooth = (x, y, angle) =>
  `<g transform="translate(${round1(x)} ${round1(y)}) rotate(${round1(angle)})">
    <path d="M-34-15H22Q40-15 40 0Q40 15 22 15H-34Z" fill="url(#gold)" filter="url(#round-small)"/>
    <path d="M-30-8H18" stroke="#fff7cf" stroke-width="5" stroke-linecap="round" opacity=".8"/>
  </g>`;

/**
 * A tape with its row of teeth, from the slider up and out to the edge of the picture.
 * @param {-1 | 1} side left or right
 */
function openRow(side) {
  const start = { x: 600 + side * 40, y: SLIDER_TOP + 30 };
  const end = { x: 600 + side * 420, y: -60 };
  const length = Math.hypot(end.x - start.x, end.y - start.y);
  const along = { x: (end.x - start.x) / length, y: (end.y - start.y) / length };
  const angle = (Math.atan2(along.y, along.x) * 180) / Math.PI;
  const toothAngle = side === -1 ? angle + 90 : angle - 90;
  const teeth = [];
  for (let distance = 20 + (side === 1 ? PITCH / 2 : 0); distance < length; distance += PITCH) {
    teeth.push(tooth(start.x + along.x * distance, start.y + along.y * distance, toothAngle));
  }
  const tapeOffset = { x: -along.y * side * -1, y: along.x * side * -1 };
  const edge = (/** @type {number} */ reach) =>
    `${round1(start.x + tapeOffset.x * reach)} ${round1(start.y + tapeOffset.y * reach)}L${round1(end.x + tapeOffset.x * reach)} ${round1(end.y + tapeOffset.y * reach)}`;
  return `<path d="M${edge(-10)}" stroke="url(#tape)" stroke-width="130" fill="none" transform="translate(${side * 60 * Math.abs(along.y)} 0)"/>
    <path d="M${edge(28)}" stroke="#182a6b" stroke-width="16" fill="none"/>
    ${teeth.join("")}`;
}

// The shirt seen through the opened zip, between the two rows of teeth.
const OPENING = `M250 -60L585 ${SLIDER_TOP + 30}H615L950 -60Z`;

export function draw() {
  const closedTeeth = [];
  for (let y = SLIDER_BOTTOM - 40, index = 0; y < 960; y += PITCH / 2, index++) {
    closedTeeth.push(index % 2 === 0 ? tooth(586, y, 0) : tooth(614, y, 180));
  }
  return picture(
    "paper",
    `<linearGradient id="tape" x2="1" y2=".1">
      <stop stop-color="#2b46b8"/><stop offset=".5" stop-color="#3f62e0"/><stop offset="1" stop-color="#2438a0"/>
    </linearGradient>
    <pattern id="weave" width="12" height="12" patternUnits="userSpaceOnUse">
      <path d="M0 3H12M0 9H12" stroke="#fff" stroke-opacity=".08" stroke-width="3"/>
      <path d="M3 0V12M9 0V12" stroke="#0a1450" stroke-opacity=".12" stroke-width="3"/>
    </pattern>
    <rect x="0" width="1200" height="900" fill="url(#tape)"/>
    <rect x="0" width="1200" height="900" fill="url(#weave)"/>
    <path d="${OPENING}" fill="url(#paper)"/>
    <path d="${OPENING}" fill="none" stroke="#0a1450" stroke-opacity=".3" stroke-width="40" filter="url(#blur)"/>
    <g filter="url(#shadow-small)">${openRow(-1)}${openRow(1)}</g>
    <path d="M536 520V960M664 520V960" stroke="#182a6b" stroke-width="14"/>
    <g filter="url(#shadow-small)">${closedTeeth.join("")}</g>
    <g filter="url(#shadow)">
      <path d="M510 ${SLIDER_TOP}H690Q712 ${SLIDER_TOP} 706 ${SLIDER_TOP + 26}L668 ${SLIDER_BOTTOM}H532L494 ${SLIDER_TOP + 26}
        Q488 ${SLIDER_TOP} 510 ${SLIDER_TOP}Z" fill="url(#steel)" filter="url(#round)"/>
      <path d="M548 ${SLIDER_TOP + 40}H652L630 ${SLIDER_BOTTOM - 30}H570Z" fill="#cfd6ea" filter="url(#round-small)"/>
      <rect x="574" y="${SLIDER_TOP + 70}" width="52" height="80" rx="18" fill="url(#steel)" filter="url(#round-small)"/>
    </g>
    <!-- The pull hangs aside, so that the closed teeth show below the slider. -->
    <g filter="url(#shadow)" transform="rotate(-38 600 ${SLIDER_TOP + 110})">
      <path d="M566 ${SLIDER_TOP + 100}H634L652 800Q654 832 622 832H578Q546 832 548 800Z" fill="url(#steel)"
        filter="url(#round)"/>
      <rect x="578" y="${SLIDER_TOP + 170}" width="44" height="210" rx="22" fill="#6f7aa3"/>
      <path d="M566 ${SLIDER_TOP + 120}L556 790" stroke="#fff" stroke-width="8" stroke-linecap="round" opacity=".8"/>
    </g>`,
  );
}
