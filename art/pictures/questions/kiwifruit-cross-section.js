import { picture, randomSource, round1 } from "./shared.js";

const CENTRE_X = 560;
const CENTRE_Y = 470;
const WIDTH = 330;
const HEIGHT = 280;

export function draw() {
  const random = randomSource(3);
  const seeds = [];
  const streaks = [];
  for (let index = 0; index < 64; index++) {
    const angle = (index / 64) * Math.PI * 2 + random() * 0.05;
    const reach = 0.4 + random() * 0.1;
    const x = CENTRE_X + Math.cos(angle) * WIDTH * reach;
    const y = CENTRE_Y + Math.sin(angle) * HEIGHT * reach;
    const turn = (angle * 180) / Math.PI;
    seeds.push(
      `<ellipse cx="${round1(x)}" cy="${round1(y)}" rx="13" ry="6" transform="rotate(${round1(turn)} ${round1(x)} ${round1(y)})"/>`,
    );
  }
  for (let index = 0; index < 90; index++) {
    const angle = (index / 90) * Math.PI * 2;
    const [inner, outer] = [0.22, 0.86 + random() * 0.06];
    streaks.push(
      `M${round1(CENTRE_X + Math.cos(angle) * WIDTH * inner)} ${round1(CENTRE_Y + Math.sin(angle) * HEIGHT * inner)}` +
        `L${round1(CENTRE_X + Math.cos(angle) * WIDTH * outer)} ${round1(CENTRE_Y + Math.sin(angle) * HEIGHT * outer)}`,
    );
  }
  const fuzz = Array.from({ length: 160 }, (_, index) => {
    const angle = (index / 160) * Math.PI * 2;
    const x = CENTRE_X + Math.cos(angle) * (WIDTH + 10);
    const y = CENTRE_Y + Math.sin(angle) * (HEIGHT + 10);
    return `M${round1(x)} ${round1(y)}l${round1(Math.cos(angle) * 12 + random() * 6 - 3)} ${round1(Math.sin(angle) * 12 + random() * 6 - 3)}`;
  });
  return picture(
    "paper",
    `<radialGradient id="flesh" cx=".45" cy=".42" r=".6">
      <stop stop-color="#f4ffd0"/><stop offset=".3" stop-color="#b9ec54"/><stop offset=".85" stop-color="#6cc22a"/>
      <stop offset="1" stop-color="#4a9a1c"/>
    </radialGradient>
    <linearGradient id="skin" x2=".6" y2="1"><stop stop-color="#b48652"/><stop offset="1" stop-color="#6a4420"/></linearGradient>
    <!-- A chopping board, the other half lying skin up behind, and the cut half facing us. -->
    <rect x="90" y="120" width="1020" height="700" rx="60" fill="url(#wood)" filter="url(#round-large)"/>
    <path d="M200 250H1000M160 430H1060M190 620H980" stroke="#8a4a1e" stroke-opacity=".25" stroke-width="6"/>
    <g filter="url(#shadow)">
      <ellipse cx="930" cy="330" rx="190" ry="150" fill="url(#skin)" filter="url(#round)"/>
      <ellipse cx="${CENTRE_X}" cy="${CENTRE_Y}" rx="${WIDTH + 22}" ry="${HEIGHT + 22}" fill="url(#skin)"/>
    </g>
    <path d="${fuzz.join("")}" stroke="#8a6034" stroke-width="4" stroke-linecap="round"/>
    <ellipse cx="${CENTRE_X}" cy="${CENTRE_Y}" rx="${WIDTH}" ry="${HEIGHT}" fill="url(#flesh)"/>
    <path d="${streaks.join("")}" stroke="#eaffb0" stroke-opacity=".35" stroke-width="5" stroke-linecap="round"/>
    <ellipse cx="${CENTRE_X}" cy="${CENTRE_Y}" rx="${WIDTH * 0.24}" ry="${HEIGHT * 0.2}" fill="#fbfff0"
      filter="url(#blur-small)"/>
    <g fill="#1a1408">${seeds.join("")}</g>
    <path d="M${CENTRE_X - WIDTH * 0.8} ${CENTRE_Y - HEIGHT * 0.45}Q${CENTRE_X - WIDTH * 0.6} ${CENTRE_Y - HEIGHT * 0.85} ${CENTRE_X - WIDTH * 0.15} ${CENTRE_Y - HEIGHT * 0.9}"
      fill="none" stroke="#fff" stroke-opacity=".55" stroke-width="14" stroke-linecap="round"/>`,
  );
}
