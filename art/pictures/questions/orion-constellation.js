import { picture, randomSource, round1 } from "./shared.js";

/**
 * The stars of the figure, from a star catalogue: right ascension (hours, minutes, seconds), declination (degrees,
 * arc minutes) and visual magnitude.
 * @type {Record<string, [number, number, number, number, number, number]>}
 */
const STARS = {
  betelgeuse: [5, 55, 10.3, 7, 24, 0.5],
  rigel: [5, 14, 32.3, -8, -12, 0.13],
  bellatrix: [5, 25, 7.9, 6, 21, 1.64],
  saiph: [5, 47, 45.4, -9, -40, 2.06],
  alnitak: [5, 40, 45.5, -1, -57, 1.77],
  alnilam: [5, 36, 12.8, -1, -12, 1.69],
  mintaka: [5, 32, 0.4, 0, -18, 2.23],
  meissa: [5, 35, 8.3, 9, 56, 3.39],
  phi1: [5, 34, 49.2, 9, 29, 4.39],
  phi2: [5, 36, 54.4, 9, 17, 4.09],
  iota: [5, 35, 26, -5, -55, 2.77],
  theta1: [5, 35, 16, -5, -23, 4.0],
  c: [5, 35, 23, -4, -50, 4.59],
  eta: [5, 24, 28.6, -2, -24, 3.36],
  tau: [5, 17, 36.4, -6, -51, 3.6],
  mu: [6, 2, 23, 9, 39, 4.12],
  xi: [6, 11, 56.4, 14, 13, 4.45],
  nu: [6, 7, 34.3, 14, 46, 4.42],
  chi1: [5, 54, 23, 20, 17, 4.39],
  chi2: [6, 3, 55.2, 20, 8, 4.63],
  pi1: [4, 54, 53.7, 10, 9, 4.65],
  pi2: [4, 50, 36.7, 8, 54, 4.36],
  pi3: [4, 49, 50.4, 6, 58, 3.16],
  pi4: [4, 51, 12.4, 5, 36, 3.69],
  pi5: [4, 54, 15.1, 2, 26, 3.72],
  pi6: [4, 58, 32.9, 1, 43, 4.47],
  omicron1: [4, 52, 31.9, 14, 15, 4.74],
  omicron2: [4, 56, 22.3, 13, 31, 4.07],
};

/** The usual stick figure: shoulders, belt, legs, head, the raised club and the shield. */
const LINES = [
  ["betelgeuse", "bellatrix"],
  ["betelgeuse", "alnitak"],
  ["bellatrix", "mintaka"],
  ["alnitak", "alnilam"],
  ["alnilam", "mintaka"],
  ["alnitak", "saiph"],
  ["mintaka", "rigel"],
  ["bellatrix", "meissa"],
  ["meissa", "betelgeuse"],
  ["betelgeuse", "mu"],
  ["mu", "xi"],
  ["xi", "nu"],
  ["nu", "chi2"],
  ["chi2", "chi1"],
  ["bellatrix", "pi3"],
  ["omicron1", "omicron2"],
  ["omicron2", "pi1"],
  ["pi1", "pi2"],
  ["pi2", "pi3"],
  ["pi3", "pi4"],
  ["pi4", "pi5"],
  ["pi5", "pi6"],
  ["c", "theta1"],
  ["theta1", "iota"],
];

const COLOURS = { betelgeuse: "#ffb07a", rigel: "#cfe4ff", bellatrix: "#dfeaff", saiph: "#dfeaff" };

// The sky as seen facing south, east to the left: a plane projection about the figure's middle.
const MIDDLE_ASCENSION = 5.55 * 15;
const MIDDLE_DECLINATION = 5.2;
const SCALE = 27;

/** @param {[number, number, number, number, number, number]} star */
function place([hours, minutes, secondsOfTime, degrees, arcMinutes]) {
  const ascension = (hours + minutes / 60 + secondsOfTime / 3600) * 15;
  const declination = degrees + arcMinutes / 60;
  const across = (ascension - MIDDLE_ASCENSION) * Math.cos((declination * Math.PI) / 180);
  return { x: 600 - across * SCALE, y: 450 - (declination - MIDDLE_DECLINATION) * SCALE };
}

export function draw() {
  const random = randomSource(11);
  const field = Array.from(
    { length: 110 },
    () =>
      `<circle cx="${round1(random() * 1200)}" cy="${round1(random() * 900)}" r="${round1(0.8 + random() ** 3 * 2.2)}"/>`,
  ).join("");
  const at = Object.fromEntries(Object.entries(STARS).map(([name, star]) => [name, place(star)]));
  const lines = LINES.map(
    ([from, to]) => `M${round1(at[from].x)} ${round1(at[from].y)}L${round1(at[to].x)} ${round1(at[to].y)}`,
  );
  const stars = Object.entries(STARS).map(([name, star]) => {
    const { x, y } = at[name];
    const radius = round1(3.5 + (4.8 - star[5]) * 3.6);
    const colour = COLOURS[/** @type {keyof typeof COLOURS} */ (name)] ?? "#fff";
    const sparkle =
      star[5] < 1
        ? `<use href="#sparkle" transform="translate(${round1(x)} ${round1(y)}) scale(${round1(radius / 13)})" fill="${colour}"/>`
        : "";
    return `<circle cx="${round1(x)}" cy="${round1(y)}" r="${round1(radius * 3.2)}" fill="url(#white-glow)" opacity=".55"/>
      ${sparkle}<circle cx="${round1(x)}" cy="${round1(y)}" r="${radius}" fill="${colour}"/>`;
  });
  const nebula = at.theta1;
  return picture(
    "night",
    `<rect width="1200" height="900" fill="#0c0828" opacity=".45"/>
    <g fill="#fff" opacity=".5">${field}</g>
    <ellipse cx="${round1(nebula.x)}" cy="${round1(nebula.y)}" rx="34" ry="26" fill="#f65aa3" opacity=".35"
      filter="url(#blur)"/>
    <path d="${lines.join("")}" stroke="#8fd6ff" stroke-opacity=".35" stroke-width="4" stroke-linecap="round"/>
    ${stars.join("")}`,
  );
}
