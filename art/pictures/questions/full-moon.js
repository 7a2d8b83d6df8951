import { picture, randomSource, round1 } from "./shared.js";

const CENTRE_X = 600;
const CENTRE_Y = 450;
const RADIUS = 360;
const MOON_RADIUS_KM = 1737;

/**
 * The dark lava plains of the near side as we see it from the north: [latitude, longitude, diameter in km], a few
 * overlapping patches for the large, ragged ones.
 * @type {[number, number, number][]}
 */
const MARIA = [
  [32.8, -15.6, 1100], // Imbrium
  [28, 17.5, 680], // Serenitatis
  [8.5, 31.4, 760], // Tranquillitatis
  [2, 24, 420],
  [17, 59.1, 520], // Crisium
  [-7.8, 51.3, 700], // Fecunditatis
  [-3, 48, 420],
  [-15.2, 35.5, 330], // Nectaris
  [-21.3, -16.6, 640], // Nubium
  [-10, -22, 380], // Cognitum
  [-24.4, -38.6, 380], // Humorum
  [13.3, 3.6, 240], // Vaporum
  [7.5, -30.9, 480], // Insularum
  [56, -20, 430], // Frigoris, a long thin band
  [57, 0, 420],
  [58, 20, 380],
  [55, -40, 360],
  [18, -57, 1000], // Procellarum
  [35, -55, 760],
  [0, -55, 760],
  [-8, -45, 520],
  [25, -40, 640],
  [45, -38, 420],
];

/**
 * Bright young craters and, for Tycho and Copernicus, their rays: [latitude, longitude, diameter in km].
 * @type {[number, number, number][]}
 */
const BRIGHT_CRATERS = [
  [-43.3, -11.2, 86], // Tycho
  [9.6, -20.1, 93], // Copernicus
  [8.1, -38, 32], // Kepler
  [23.7, -47.4, 40], // Aristarchus
];

/**
 * Where a place on the Moon appears on its disc: an orthographic view from the Earth, east to the right.
 * @param {number} latitude
 * @param {number} longitude
 */
function onDisc(latitude, longitude) {
  const phi = (latitude * Math.PI) / 180;
  const lambda = (longitude * Math.PI) / 180;
  return {
    x: CENTRE_X + RADIUS * Math.cos(phi) * Math.sin(lambda),
    y: CENTRE_Y - RADIUS * Math.sin(phi),
    facing: Math.cos(phi) * Math.cos(lambda),
    across: Math.sin(lambda),
    up: Math.sin(phi),
  };
}

/**
 * A round patch of ground as an ellipse, foreshortened towards the limb.
 * @param {number} latitude
 * @param {number} longitude
 * @param {number} diameter
 */
function patch(latitude, longitude, diameter) {
  const { x, y, facing } = onDisc(latitude, longitude);
  const radius = ((diameter / 2) * RADIUS) / MOON_RADIUS_KM;
  const angle = (Math.atan2(y - CENTRE_Y, x - CENTRE_X) * 180) / Math.PI;
  const squeeze = Math.max(0.25, facing);
  return `<ellipse cx="${round1(x)}" cy="${round1(y)}" rx="${round1(radius * squeeze)}" ry="${round1(radius)}"
    transform="rotate(${round1(angle)} ${round1(x)} ${round1(y)})"/>`;
}

export function draw() {
  const random = randomSource(7);
  const stars = Array.from({ length: 70 }, () => {
    const x = random() * 1200;
    const y = random() * 900;
    const outside = Math.hypot(x - CENTRE_X, y - CENTRE_Y) > RADIUS + 40;
    return outside ? `<circle cx="${round1(x)}" cy="${round1(y)}" r="${round1(1 + random() * 2.6)}"/>` : "";
  }).join("");
  const craters = Array.from({ length: 90 }, () => {
    const latitude = (Math.asin(random() * 2 - 1) * 180) / Math.PI;
    const longitude = random() * 170 - 85;
    return patch(latitude, longitude, 20 + random() ** 3 * 140);
  }).join("");
  const rays = BRIGHT_CRATERS.slice(0, 2).flatMap(([latitude, longitude], crater) => {
    const { x, y } = onDisc(latitude, longitude);
    return Array.from({ length: 16 }, () => {
      const angle = random() * Math.PI * 2;
      const length = (crater === 0 ? 130 : 60) + random() * (crater === 0 ? 220 : 80);
      return `<path d="M${round1(x)} ${round1(y)}L${round1(x + Math.cos(angle) * length)} ${round1(y + Math.sin(angle) * length)}"/>`;
    });
  });
  return picture(
    "night",
    `<radialGradient id="moon-face" cx=".42" cy=".38" r=".7">
      <stop stop-color="#fffdf4"/><stop offset=".6" stop-color="#ece6d6"/><stop offset="1" stop-color="#bdb5a6"/>
    </radialGradient>
    <filter id="mare-edge" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="16"/></filter>
    <clipPath id="moon-disc"><circle cx="${CENTRE_X}" cy="${CENTRE_Y}" r="${RADIUS}"/></clipPath>
    <g fill="#fff" opacity=".8">${stars}</g>
    <circle cx="${CENTRE_X}" cy="${CENTRE_Y}" r="${RADIUS + 90}" fill="url(#white-glow)" opacity=".35"/>
    <circle cx="${CENTRE_X}" cy="${CENTRE_Y}" r="${RADIUS}" fill="url(#moon-face)" filter="url(#shadow)"/>
    <g clip-path="url(#moon-disc)">
      <g fill="#8a8793" opacity=".85" filter="url(#mare-edge)">${MARIA.map((mare) => patch(...mare)).join("")}</g>
      <g fill="none" stroke="#8f8a86" stroke-opacity=".28" stroke-width="2.5">${craters}</g>
      <g stroke="#fffdf4" stroke-opacity=".35" stroke-width="5" stroke-linecap="round" filter="url(#blur-small)">${rays.join("")}</g>
      <g fill="#fffef8">${BRIGHT_CRATERS.map((crater) => patch(...crater)).join("")}</g>
      <circle cx="${CENTRE_X}" cy="${CENTRE_Y}" r="${RADIUS}" fill="url(#vignette)" opacity=".5"/>
    </g>`,
  );
}
