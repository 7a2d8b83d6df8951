import { picture, round1 } from "./shared.js";

const REST = 470;
const HEIGHT_OF_CREST = 250;
const WAVELENGTH = 480;
const START = 60;

/** A sine wave across the picture, as one path. */
function wave() {
  const points = [];
  for (let x = START; x <= 1140; x += 6) {
    const y = REST - HEIGHT_OF_CREST * Math.sin(((x - START) / WAVELENGTH) * 2 * Math.PI);
    points.push(`${round1(x)} ${round1(y)}`);
  }
  return `M${points.join("L")}`;
}

export function draw() {
  const crest = START + WAVELENGTH * 1.25;
  const top = REST - HEIGHT_OF_CREST;
  const grid = [];
  for (let x = 0; x <= 1200; x += 60) grid.push(`M${x} 0V900`);
  for (let y = 50; y <= 900; y += 60) grid.push(`M0 ${y}H1200`);
  return picture(
    "paper",
    `<path d="${grid.join("")}" stroke="#4a4596" stroke-opacity=".1" stroke-width="2"/>
    <path d="M40 ${REST}H1160" stroke="#4a4596" stroke-width="8" stroke-dasharray="26 18" stroke-linecap="round"/>
    <path d="${wave()}" fill="none" stroke="#2b276b" stroke-opacity=".25" stroke-width="34" stroke-linecap="round"
      transform="translate(6 14)" filter="url(#blur)"/>
    <path d="${wave()}" fill="none" stroke="url(#teal)" stroke-width="26" stroke-linecap="round"/>
    <path d="${wave()}" fill="none" stroke="#bff8ee" stroke-width="6" stroke-linecap="round" opacity=".7"
      transform="translate(-3 -6)"/>
    <g stroke="#ea520c" stroke-linecap="round" filter="url(#shadow-small)">
      <path d="M${crest - 120} ${top}H${crest + 120}" stroke-width="7" stroke-dasharray="14 14"/>
      <path d="M${crest} ${REST - 12}V${top + 12}" stroke-width="16"/>
      <path d="M${crest - 34} ${top + 48}L${crest} ${top + 4}L${crest + 34} ${top + 48}M${crest - 34} ${REST - 48}
        L${crest} ${REST - 4}L${crest + 34} ${REST - 48}" fill="none" stroke-width="16" stroke-linejoin="round"/>
    </g>`,
  );
}
