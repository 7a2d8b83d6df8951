const TRAIL_COLOR = "rgb(255, 230, 120)";
const FAINTEST_PARTICLE = 0.02;

/**
 * @param {CanvasRenderingContext2D} context
 * @param {import("./sky.js").Glow} glow
 * @param {number} radius
 * @param {string} color
 */
function paintDot(context, { x, y, alpha }, radius, color) {
  context.globalAlpha = alpha;
  context.fillStyle = color;
  context.beginPath();
  context.arc(x, y, radius, 0, 2 * Math.PI);
  context.fill();
}

/**
 * Replaces the canvas's picture with that of the sky.
 * @param {CanvasRenderingContext2D} context
 * @param {import("./sky.js").Sky} sky
 */
export function paintSky(context, { rockets, particles }) {
  context.clearRect(0, 0, context.canvas.width, context.canvas.height);
  for (const { trail } of rockets) {
    for (const [index, point] of trail.entries()) paintDot(context, point, 2.5 - index * 0.15, TRAIL_COLOR);
  }
  for (const particle of particles) {
    if (particle.alpha > FAINTEST_PARTICLE) paintDot(context, particle, particle.radius, particle.color);
  }
}
