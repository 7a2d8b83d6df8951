import { picture, round1 } from "./shared.js";

/*
 * Looking into a grand piano from the keyboard end, with its lid up: the gold iron frame with its round holes,
 * the rows of tuning pins at the front, the strings in threes running away from us, the copper bass strings
 * crossing over them, the row of felt dampers resting on the strings, and the black case around it all.
 *
 * The inside is drawn on a plane, across (u, 0 to 1200 at the front) and away from us (v, 0 to 1.5), and seen in
 * perspective.
 */

const FAR = 1.5;
const CONVERGENCE = 0.55;
const SCREEN_SCALE = 940 / (1 - 1 / (1 + CONVERGENCE * FAR));
const HORIZON = 900 - SCREEN_SCALE;

/**
 * @param {number} u
 * @param {number} v
 */
function seen(u, v) {
  const depth = 1 + CONVERGENCE * v;
  return [round1(600 + (u - 600) / depth), round1(HORIZON + SCREEN_SCALE / depth)];
}

/** @param {[number, number][]} corners */
const shape = (corners) => `M${corners.map((corner) => seen(...corner).join(" ")).join("L")}Z`;

/** The curved side of the case, on the treble side: where the frame ends at each distance. */
const bentSide = (/** @type {number} */ v) => 1160 - 560 * (v / FAR) ** 1.6;

/**
 * A round hole in the frame, foreshortened.
 * @param {number} u
 * @param {number} v
 * @param {number} radius
 */
function hole(u, v, radius) {
  const [x, y] = seen(u, v);
  const depth = 1 + CONVERGENCE * v;
  return `<ellipse cx="${x}" cy="${y}" rx="${round1(radius / depth)}" ry="${round1((radius / depth) * 0.55)}"/>`;
}

export function draw() {
  const outline = [];
  for (let v = 0; v <= FAR; v += 0.05) outline.push(/** @type {[number, number]} */ ([bentSide(v), v]));
  const frame = shape([[40, 0], ...outline, [40, FAR]]);
  const rim = shape([
    [-200, 0],
    [-200, FAR + 0.3],
    [40, FAR + 0.3],
    [40, 0],
  ]);
  const bentRim = shape([...outline, [bentSide(FAR) - 10, FAR + 0.3], [1500, FAR + 0.3], [1500, 0]]);

  const treble = [];
  const treblePins = [];
  const dampers = [];
  for (let group = 0; group < 24; group++) {
    const left = 380 + group * 32;
    for (let string = 0; string < 3; string++) {
      const u = left + string * 7;
      let end = 0.25;
      while (end < FAR - 0.05 && bentSide(end + 0.01) > u + 20) end += 0.01;
      treble.push(`M${seen(u, 0.12).join(" ")}L${seen(u, end).join(" ")}`);
      treblePins.push(hole(u, 0.05 + (string % 2) * 0.035, 9));
    }
    dampers.push(
      shape([
        [left - 3, 0.3],
        [left + 19, 0.3],
        [left + 19, 0.42],
        [left - 3, 0.42],
      ]),
    );
  }
  const bass = [];
  const bassPins = [];
  for (let string = 0; string < 14; string++) {
    const u = 80 + string * 20;
    // Overstrung: the bass strings run at a slant, above the strings of the middle.
    bass.push(`M${seen(u, 0.12).join(" ")}L${seen(u + 260, FAR - 0.08).join(" ")}`);
    bassPins.push(hole(u, 0.05 + (string % 2) * 0.035, 11));
  }
  const frameHoles = [
    [520, 0.7, 70],
    [820, 0.7, 70],
    [540, 1.05, 60],
    [760, 1.05, 54],
    [660, 1.35, 44],
    [980, 0.45, 46],
  ].map(([u, v, radius]) => hole(u, v, radius));
  const bandHoles = [200, 470, 740, 1010].map((u) => hole(u, 0.18, 46));
  return picture(
    "night",
    `<linearGradient id="felt" x2="0" y2="1"><stop stop-color="#4a4362"/><stop offset="1" stop-color="#15121f"/></linearGradient>
    <linearGradient id="copper" x2="1"><stop stop-color="#b0561c"/><stop offset=".5" stop-color="#ffb46a"/>
      <stop offset="1" stop-color="#8f3f12"/></linearGradient>
    <linearGradient id="lacquer" x2="1"><stop stop-color="#2a2440"/><stop offset=".5" stop-color="#0d0a18"/>
      <stop offset="1" stop-color="#221c36"/></linearGradient>
    <clipPath id="inside"><path d="${frame}"/></clipPath>
    <path d="${frame}" fill="url(#gold)"/>
    <g clip-path="url(#inside)">
      <g fill="#5a2c0c" opacity=".8">${frameHoles.join("")}</g>
      <path d="${shape([
        [40, 0],
        [1160, 0],
        [1160, 0.26],
        [40, 0.26],
      ])}" fill="#ffe27a" opacity=".5"/>
      <g fill="#5a2c0c" opacity=".85">${bandHoles.join("")}</g>
      <g fill="#e9edf8" stroke="#6f6450" stroke-width="2">${treblePins.join("")}${bassPins.join("")}</g>
      <path d="${treble.join("")}" stroke="#3a1e06" stroke-opacity=".4" stroke-width="4" transform="translate(2 3)"/>
      <path d="${treble.join("")}" stroke="#f4f6ff" stroke-width="2.6"/>
      <path d="${dampers.join("")}" fill="url(#felt)" filter="url(#shadow-small)"/>
      <path d="${bass.join("")}" stroke="#3a1e06" stroke-opacity=".45" stroke-width="11" transform="translate(3 5)"/>
      <path d="${bass.join("")}" stroke="url(#copper)" stroke-width="9"/>
    </g>
    <path d="${rim}" fill="url(#lacquer)"/><path d="${bentRim}" fill="url(#lacquer)"/>
    <path d="M${seen(40, 0).join(" ")}L${seen(40, FAR + 0.3).join(" ")}" stroke="#6a5f92" stroke-width="6"/>
    <path d="M${outline.map(([u, v]) => seen(u, v).join(" ")).join("L")}" fill="none" stroke="#6a5f92" stroke-width="6"/>`,
  );
}
