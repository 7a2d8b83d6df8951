import { picture, round1 } from "./shared.js";

// A marine sextant held upright, as a navigator holds it to bring the sun down to the horizon.
const PIVOT = { x: 600, y: 130 };
const ARC_RADIUS = 600;
const HALF_ANGLE = 31;

/**
 * A point at `radius` from the pivot, `angle` degrees off the vertical, positive to the right.
 * @param {number} radius
 * @param {number} angle
 */
function polar(radius, angle) {
  const turn = (angle * Math.PI) / 180;
  return [round1(PIVOT.x + radius * Math.sin(turn)), round1(PIVOT.y + radius * Math.cos(turn))];
}

/**
 * The band between two radii, across the arc's whole span.
 * @param {number} inner
 * @param {number} outer
 */
function band(inner, outer) {
  const [a, b, c, d] = [
    polar(outer, -HALF_ANGLE),
    polar(outer, HALF_ANGLE),
    polar(inner, HALF_ANGLE),
    polar(inner, -HALF_ANGLE),
  ];
  return `M${a}A${outer} ${outer} 0 0 0 ${b}L${c}A${inner} ${inner} 0 0 1 ${d}Z`;
}

export function draw() {
  const ticks = [];
  for (let degree = -30; degree <= 30; degree += 1) {
    const long = degree % 5 === 0;
    ticks.push(`M${polar(ARC_RADIUS - 8, degree)}L${polar(ARC_RADIUS - (long ? 40 : 24), degree)}`);
  }
  const armAngle = 9;
  const [drumX, drumY] = polar(ARC_RADIUS + 10, armAngle);
  const frameEdges = `M${polar(0, 0)}L${polar(ARC_RADIUS - 20, -HALF_ANGLE)}M${polar(0, 0)}L${polar(ARC_RADIUS - 20, HALF_ANGLE)}`;
  const struts = `M${polar(300, -HALF_ANGLE + 2)}L${polar(470, 0)}L${polar(300, HALF_ANGLE - 2)}M${polar(470, 0)}L${polar(ARC_RADIUS - 30, 0)}`;
  return picture(
    "lagoon",
    `<linearGradient id="glass-blue" x2="1" y2="1"><stop stop-color="#d5f3ff"/><stop offset="1" stop-color="#7cc8fb"/></linearGradient>
    <path d="M0 640C300 610 900 610 1200 640V900H0Z" fill="#0b4f66" opacity=".5"/>
    <path d="M0 640H1200" stroke="#bdf5ea" stroke-width="4" opacity=".5"/>
    <circle cx="980" cy="170" r="120" fill="url(#warm-glow)"/><circle cx="980" cy="170" r="46" fill="#fff3c9"/>
    <g filter="url(#shadow)">
      <!-- The wooden handle behind the frame. -->
      <rect x="${round1(PIVOT.x + 150)}" y="330" width="70" height="250" rx="35" fill="url(#wood)" filter="url(#round)"/>
      <!-- The frame: two arms, the struts between them and the graduated arc. -->
      <path d="${frameEdges}${struts}" stroke="url(#gold)" stroke-width="30" stroke-linecap="round" fill="none"
        filter="url(#round-small)"/>
      <path d="${band(ARC_RADIUS - 60, ARC_RADIUS + 16)}" fill="url(#gold)" filter="url(#round)"/>
      <path d="${band(ARC_RADIUS - 44, ARC_RADIUS - 4)}" fill="#fff7dc"/>
      <path d="${ticks.join("")}" stroke="#2b276b" stroke-width="3"/>
      <!-- The telescope, looking at the horizon mirror. -->
      <g transform="translate(560 330) rotate(0)">
        <rect x="0" y="-26" width="250" height="52" rx="12" fill="url(#ink)" filter="url(#round-small)"/>
        <rect x="236" y="-34" width="60" height="68" rx="12" fill="url(#ink)" filter="url(#round-small)"/>
        <rect x="-12" y="-30" width="26" height="60" rx="8" fill="url(#gold)"/>
        <rect x="120" y="-30" width="20" height="60" rx="6" fill="url(#gold)"/>
      </g>
      <!-- The horizon mirror, half silvered, and its shades. -->
      <g transform="translate(${round1(PIVOT.x - 165)} 330)">
        <rect x="-52" y="-70" width="104" height="140" rx="12" fill="url(#gold)" filter="url(#round-small)"/>
        <rect x="-38" y="-56" width="38" height="112" fill="url(#steel)"/>
        <rect x="0" y="-56" width="38" height="112" fill="url(#glass-blue)" opacity=".8"/>
      </g>
      <g opacity=".85">
        <rect x="418" y="170" width="70" height="56" rx="8" fill="#17c1ae" stroke="#fdc52f" stroke-width="6"/>
        <rect x="432" y="214" width="70" height="56" rx="8" fill="#f65aa3" stroke="#fdc52f" stroke-width="6"/>
      </g>
      <!-- The index arm, swinging from the pivot, with its micrometer drum at the arc. -->
      <path d="M${polar(0, 0)}L${polar(ARC_RADIUS - 10, armAngle)}" stroke="url(#steel)" stroke-width="34"
        stroke-linecap="round" filter="url(#round-small)"/>
      <circle cx="${drumX}" cy="${drumY}" r="52" fill="url(#steel)" filter="url(#round)"/>
      <circle cx="${drumX}" cy="${drumY}" r="30" fill="none" stroke="#6f7aa3" stroke-width="6" stroke-dasharray="5 7"/>
      <!-- The index mirror on the pivot. -->
      <rect x="${PIVOT.x - 70}" y="${PIVOT.y - 100}" width="140" height="110" rx="14" fill="url(#gold)" filter="url(#round-small)"/>
      <rect x="${PIVOT.x - 54}" y="${PIVOT.y - 86}" width="108" height="82" fill="url(#steel)"/>
      <circle cx="${PIVOT.x}" cy="${PIVOT.y + 6}" r="24" fill="url(#steel)" filter="url(#round-small)"/>
    </g>`,
  );
}
