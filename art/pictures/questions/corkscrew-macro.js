import { picture, randomSource, round1 } from "./shared.js";

const CENTRE = 600;
const RADIUS = 96;
const TOP = 40;
const CORK_TOP = 610;
const TURNS = 4.22;
const WIRE = 30;

/**
 * The steel spiral, worked out as a helix turning about a vertical axis and seen from the side: the half of each
 * turn that lies behind the axis is drawn first and darker, the half in front over it. Its last stretch tapers to
 * the point, which has just bitten into the top of the cork.
 */
function spiral() {
  const steps = 400;
  const taper = 60;
  const end = CORK_TOP - 6;
  /** @type {{ x: number, y: number, front: boolean }[]} */
  const points = [];
  for (let step = 0; step <= steps; step++) {
    const angle = (step / steps) * TURNS * 2 * Math.PI;
    points.push({
      x: CENTRE + RADIUS * Math.sin(angle),
      y: TOP + 60 + ((end - TOP - 60) * step) / steps,
      front: Math.cos(angle) > 0,
    });
  }
  /** @type {string[]} */
  const back = [];
  /** @type {string[]} */
  const front = [];
  /** @type {string[]} */
  const point = [];
  for (let index = 1; index < points.length; index++) {
    const [from, to] = [points[index - 1], points[index]];
    const segment = `M${round1(from.x)} ${round1(from.y)}L${round1(to.x)} ${round1(to.y)}`;
    const left = points.length - index;
    if (left < taper) {
      const width = round1(2 + ((WIRE - 2) * left) / taper);
      point.push(
        `<path d="${segment}" stroke="${to.front ? "#dfe4f2" : "#5f6a92"}" stroke-width="${width}" stroke-linecap="round"/>`,
      );
    } else {
      (to.front ? front : back).push(segment);
    }
  }
  return { back: back.join(""), front: front.join(""), point: point.join("") };
}

export function draw() {
  const random = randomSource(5);
  const grain = Array.from({ length: 260 }, () => {
    const x = 360 + random() * 480;
    const y = CORK_TOP - 50 + random() * 400;
    return `<ellipse cx="${round1(x)}" cy="${round1(y)}" rx="${round1(3 + random() * 9)}" ry="${round1(2 + random() * 5)}"/>`;
  }).join("");
  const { back, front, point } = spiral();
  return picture(
    "paper",
    `<linearGradient id="cork" x2="1"><stop stop-color="#a8703a"/><stop offset=".45" stop-color="#e2ae6c"/>
      <stop offset="1" stop-color="#8a5424"/></linearGradient>
    <linearGradient id="bottle-glass" x2="1"><stop stop-color="#0b5a3a"/><stop offset=".3" stop-color="#2fb27a"/>
      <stop offset=".55" stop-color="#0f6e47"/><stop offset="1" stop-color="#063a26"/></linearGradient>
    <linearGradient id="shank" x2="1"><stop stop-color="#8f9abd"/><stop offset=".4" stop-color="#fff"/>
      <stop offset="1" stop-color="#6f7aa3"/></linearGradient>
    <clipPath id="cork-body"><path d="M360 ${CORK_TOP}V960H840V${CORK_TOP}Z"/></clipPath>
    <!-- The neck of a wine bottle, and the cork in it. -->
    <path d="M300 ${CORK_TOP - 40}V960H900V${CORK_TOP - 40}Z" fill="url(#bottle-glass)" filter="url(#round)"/>
    <rect x="286" y="${CORK_TOP - 70}" width="628" height="70" rx="22" fill="url(#bottle-glass)" filter="url(#round-small)"/>
    <g clip-path="url(#cork-body)">
      <rect x="360" y="${CORK_TOP - 60}" width="480" height="420" fill="url(#cork)"/>
      <g fill="#6b3e16" opacity=".45">${grain}</g>
    </g>
    <ellipse cx="600" cy="${CORK_TOP - 10}" rx="240" ry="46" fill="#e8b878"/>
    <ellipse cx="600" cy="${CORK_TOP - 10}" rx="240" ry="46" fill="none" stroke="#8a5424" stroke-width="6"/>
    <ellipse cx="600" cy="${CORK_TOP - 4}" rx="${RADIUS + 24}" ry="22" fill="#5a300e" opacity=".55" filter="url(#blur-small)"/>
    <!-- The shank down from the handle, and the spiral. -->
    <rect x="${CENTRE - 22}" y="-20" width="44" height="${TOP + 90}" fill="url(#shank)"/>
    <path d="${back}" stroke="#5f6a92" stroke-width="${WIRE}" stroke-linecap="round" fill="none"/>
    <path d="${front}" stroke="url(#steel)" stroke-width="${WIRE}" stroke-linecap="round" fill="none"
      filter="url(#round-small)"/>
    <path d="${front}" stroke="#fff" stroke-width="6" stroke-linecap="round" fill="none" opacity=".7"
      transform="translate(-6 -6)"/>
    ${point}
    <!-- Below the top of the cork the spiral is hidden in it. -->
    <g clip-path="url(#cork-body)">
      <path d="M360 ${CORK_TOP + 10}H840V960H360Z" fill="url(#cork)"/>
      <g fill="#6b3e16" opacity=".45">${grain}</g>
    </g>
    <path d="M360 ${CORK_TOP + 10}Q600 ${CORK_TOP + 60} 840 ${CORK_TOP + 10}" fill="none" stroke="#8a5424" stroke-width="6"
      opacity=".4"/>
    <path d="M300 ${CORK_TOP}V960H900V${CORK_TOP}Z" fill="url(#bottle-glass)" opacity=".12"/>
    <path d="M330 ${CORK_TOP + 20}V900" stroke="#bff8de" stroke-width="14" stroke-linecap="round" opacity=".5"/>`,
  );
}
