/**
 * What the back of the room must read on a projector: text in a theme's bright colours reaches at least 3:1 (WCAG
 * contrast) against what lies behind it, in every theme, measured from the colours the page computes.
 */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openPage } from "../support/browser.js";
import { openGame, playToTheEnd, question, screenOf } from "../support/game-page.js";

const THEMES = ["kettlequarry-classic", "classroom", "kids-party", "neon-stage", "disco", "corporate"];
const LEAST_CONTRAST = 3;

/**
 * Runs in the page: the contrast of each element's text against the colours behind it, stacked from the element
 * itself outwards until one is opaque (the theme's paper beneath the body), by the element's own text.
 * @param {string} selector
 */
function contrastsOf(selector) {
  /** @param {string} text @returns {number[]} red, green, blue from 0 to 1, then alpha */
  const parse = (text) => {
    const rgb = text.match(/^rgba?\(([\d.]+), ([\d.]+), ([\d.]+)(?:, ([\d.]+))?\)$/);
    if (rgb) return [Number(rgb[1]) / 255, Number(rgb[2]) / 255, Number(rgb[3]) / 255, Number(rgb[4] ?? 1)];
    const srgb = text.match(/^color\(srgb ([\d.e-]+) ([\d.e-]+) ([\d.e-]+)(?: \/ ([\d.]+))?\)$/);
    if (srgb) return [Number(srgb[1]), Number(srgb[2]), Number(srgb[3]), Number(srgb[4] ?? 1)];
    throw new Error(`An unknown colour: ${text}`);
  };
  /** @param {number[]} top @param {number[]} below */
  const over = ([r, g, b, a], [r2, g2, b2]) => [r * a + r2 * (1 - a), g * a + g2 * (1 - a), b * a + b2 * (1 - a), 1];
  /** @param {number[]} colour */
  const luminance = ([r, g, b]) => {
    const linear = (/** @type {number} */ c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const behind = (/** @type {Element} */ element) => {
    /** @type {number[][]} */
    const layers = [];
    for (
      let at = /** @type {Element | null} */ (element);
      at && at !== document.documentElement;
      at = at.parentElement
    ) {
      const style = getComputedStyle(at);
      // A painted face would need measuring as a picture; the test says so rather than passing over it.
      if (at !== document.body && style.backgroundImage !== "none")
        throw new Error(`${at.className} has a painted background`);
      const colour = parse(style.backgroundColor);
      layers.push(colour);
      if (colour[3] === 1) break;
    }
    if (layers.at(-1)?.[3] !== 1) {
      // A token is text as written; a probe that wears it gives its computed colour.
      const probe = document.body.appendChild(document.createElement("span"));
      probe.style.color = "var(--paper)";
      layers.push(parse(getComputedStyle(probe).color));
      probe.remove();
    }
    return layers.reduceRight((below, layer) => over(layer, below));
  };
  return [...document.querySelectorAll(selector)].map((element) => {
    const text = parse(getComputedStyle(element).color);
    const ground = behind(element);
    const [lighter, darker] = [luminance(over(text, ground)), luminance(ground)].sort((a, b) => b - a);
    return {
      text: (element.textContent ?? "").trim(),
      contrast: Math.round(((lighter + 0.05) / (darker + 0.05)) * 100) / 100,
    };
  });
}

test("the option letters, the totals and the final heading stand out from what is behind them in every theme", async (t) => {
  /** @type {string[]} */
  const faint = [];
  const note = (/** @type {string} */ theme, /** @type {{ text: string, contrast: number }[]} */ measured) => {
    for (const { text, contrast } of measured)
      if (!(contrast >= LEAST_CONTRAST)) faint.push(`${theme} ${text} ${contrast}:1`);
  };
  for (const theme of THEMES) {
    const options = { A: "Ash", B: "Birch", C: "Cedar", D: "Douglas fir" };
    const page = await openGame(t, {
      questions: [question({ type: "mc", question: "Which tree?", answer: "B", options })],
      teams: ["Otters", "Badgers"],
      theme,
    });
    await page.click("#startButton");
    assert.equal(await screenOf(page), "question", theme);
    const letters = await page.evaluate(contrastsOf, ".qs-mc-letter");
    assert.deepEqual(
      letters.map(({ text }) => text),
      ["A", "B", "C", "D"],
    );
    note(theme, letters);

    await playToTheEnd(page, (team) => (team === "Otters" ? "1" : "0"));
    const totals = await page.evaluate(contrastsOf, "#leaderboardList .leaderboard-total");
    assert.equal(totals.length, 2, theme);
    note(theme, totals);
    note(theme, await page.evaluate(contrastsOf, "#leaderboardPanel .final-title"));
    await page.close();
  }
  assert.deepEqual(faint, []);
});

test("the editor's option letters, on the same badges, are lettered as legibly", async (t) => {
  const page = await openPage(t);
  await page.evaluate(() => window.openCreatorNew());
  const letters = await page.evaluate(contrastsOf, ".creator-letter");
  assert.deepEqual(
    letters.map(({ text }) => text),
    ["A", "B", "C", "D"],
  );
  assert.deepEqual(
    letters.filter(({ contrast }) => !(contrast >= LEAST_CONTRAST)),
    [],
  );
});
