/** How rockets and their particles move. Distances are canvas pixels; speeds and fading count per frame. */

/**
 * @typedef {{ width: number, height: number }} Size
 * @typedef {{ x: number, y: number }} Point
 * @typedef {Point & { alpha: number }} Glow
 * @typedef {Point & { targetY: number, speed: number, palette: string[], trail: Glow[], done: boolean }} Rocket
 * @typedef {Glow & { vx: number, vy: number, decay: number, gravity: number, radius: number, color: string }} Particle
 * @typedef {{ rockets: Rocket[], particles: Particle[] }} Sky
 */

const PALETTES = [
  ["#ff6b6b", "#ffd93d", "#ff9ff3", "#ff4757"],
  ["#54a0ff", "#00d2d3", "#48dbfb", "#0abde3"],
  ["#5f27cd", "#a29bfe", "#fd79a8", "#e17055"],
  ["#1dd1a1", "#10ac84", "#ffeaa7", "#55efc4"],
  ["#fdcb6e", "#e17055", "#d63031", "#fab1a0"],
  ["#ffffff", "#ffeaa7", "#fdcb6e", "#ff7675"],
];
const FLASH = { palette: ["#ffffff", "#fffde7"], count: 20, speedFactor: 0.5 };
const TRAIL_LENGTH = 12;
const TRAIL_DECAY = 0.08;
const SPARK_CHANCE = 0.15;
const AIR_DRAG = 0.985;
const SPENT_ALPHA = 0.01;

/**
 * @param {number} low
 * @param {number} high
 */
const between = (low, high) => low + Math.random() * (high - low);

/**
 * @template Item
 * @param {Item[]} items
 */
const anyOf = (items) => items[Math.floor(between(0, items.length))];

/** @returns {Sky} */
export const emptySky = () => ({ rockets: [], particles: [] });

/**
 * @param {Sky} sky
 * @param {Size} size
 */
export function launchRocket(sky, { width, height }) {
  sky.rockets.push({
    x: width * between(0.15, 0.85),
    y: height + 10,
    targetY: height * between(0.1, 0.55),
    speed: between(6, 12),
    palette: anyOf(PALETTES),
    trail: [],
    done: false,
  });
}

/**
 * @param {Rocket} rocket
 * @param {{ palette: string[], count: number, speedFactor: number }} kind
 * @returns {Particle[]}
 */
function burst({ x, y }, { palette, count, speedFactor }) {
  return Array.from({ length: count }, () => {
    const direction = between(0, 2 * Math.PI);
    const speed = between(2, 7) * speedFactor;
    const isSpark = Math.random() < SPARK_CHANCE;
    return {
      x,
      y,
      vx: Math.cos(direction) * speed,
      vy: Math.sin(direction) * speed,
      alpha: 1,
      decay: between(0.012, 0.026) + (isSpark ? 0.02 : 0),
      gravity: between(0.09, 0.13),
      radius: isSpark ? 1 : between(2.5, 5),
      color: anyOf(palette),
    };
  });
}

/** @param {Rocket} rocket */
function explode(rocket) {
  const bloom = { palette: rocket.palette, count: Math.floor(between(80, 140)), speedFactor: 1 };
  return [...burst(rocket, bloom), ...burst(rocket, FLASH)];
}

/** @param {Rocket} rocket */
function climb(rocket) {
  rocket.trail.push({ x: rocket.x, y: rocket.y, alpha: 1 });
  if (rocket.trail.length > TRAIL_LENGTH) rocket.trail.shift();
  for (const point of rocket.trail) point.alpha -= TRAIL_DECAY;
  rocket.y -= rocket.speed;
  rocket.done = rocket.y <= rocket.targetY;
}

/** @param {Particle} particle */
function drift(particle) {
  particle.vx *= AIR_DRAG;
  particle.vy = (particle.vy + particle.gravity) * AIR_DRAG;
  particle.x += particle.vx;
  particle.y += particle.vy;
  particle.alpha = Math.max(0, particle.alpha - particle.decay);
}

/**
 * Moves everything on by one frame, after dropping what was spent in the last.
 * @param {Sky} sky
 */
export function advance(sky) {
  sky.rockets = sky.rockets.filter((rocket) => !rocket.done);
  for (const rocket of sky.rockets) {
    climb(rocket);
    if (rocket.done) sky.particles.push(...explode(rocket));
  }
  sky.particles = sky.particles.filter((particle) => particle.alpha > SPENT_ALPHA);
  for (const particle of sky.particles) drift(particle);
}
