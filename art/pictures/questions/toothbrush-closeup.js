import { picture, randomSource, round1 } from "./shared.js";

const ANGLE = -10;
const HEAD_TOP = 600;

/**
 * One tuft: a bundle of fine bristles standing on the head, its tips rounded off.
 * @param {number} x
 * @param {number} height
 * @param {number} width
 * @param {string} paint
 * @param {() => number} random
 */
function tuft(x, height, width, paint, random) {
  const strands = [];
  for (let offset = -width / 2 + 4; offset <= width / 2 - 4; offset += 7) {
    const lean = (random() - 0.5) * 10;
    const top = HEAD_TOP - height + Math.abs(offset) ** 2 / (width * 0.9) + random() * 8;
    strands.push(`M${round1(x + offset)} ${HEAD_TOP + 10}L${round1(x + offset + lean)} ${round1(top)}`);
  }
  return `<path d="M${round1(x - width / 2)} ${HEAD_TOP + 10}V${HEAD_TOP - height + width / 2}a${width / 2} ${width / 2.4} 0 0 1 ${width} 0V${HEAD_TOP + 10}Z"
      fill="${paint}" opacity=".9"/>
    <path d="${strands.join("")}" stroke="#fff" stroke-opacity=".75" stroke-width="3.5" stroke-linecap="round"/>`;
}

export function draw() {
  const random = randomSource(9);
  const back = [];
  const front = [];
  for (let index = 0; index < 9; index++) {
    const x = 150 + index * 118;
    const height = index % 2 === 0 ? 330 : 290;
    back.push(tuft(x + 58, height + 10, 78, index % 3 === 1 ? "url(#blue)" : "#dfe8fb", random));
    front.push(tuft(x, height - 30, 90, index % 3 === 0 ? "url(#blue)" : "url(#steel)", random));
  }
  const drops = [
    [320, 220, 22],
    [760, 190, 16],
    [980, 300, 26],
    [560, 330, 14],
  ].map(
    ([
      x,
      y,
      size,
    ]) => `<path d="M${x} ${y - size * 1.6}C${x + size} ${y - size * 0.4} ${x + size} ${y + size} ${x} ${y + size}S${x - size} ${y - size * 0.4} ${x} ${y - size * 1.6}Z"
      fill="#d5f3ff" opacity=".85"/><circle cx="${x - size * 0.3}" cy="${y}" r="${size * 0.25}" fill="#fff"/>`,
  );
  return picture(
    "lagoon",
    `<g transform="rotate(${ANGLE} 600 450)">
      <g opacity=".85">${back.join("")}</g>
      <g filter="url(#shadow-small)">${front.join("")}</g>
      <!-- The head and the start of the neck, in clear coloured plastic. -->
      <rect x="40" y="${HEAD_TOP}" width="1240" height="150" rx="75" fill="url(#pink)" filter="url(#round-large)"/>
      <path d="M120 ${HEAD_TOP + 40}H1180" stroke="#fff" stroke-opacity=".55" stroke-width="16" stroke-linecap="round"/>
    </g>
    ${drops.join("")}`,
  );
}
