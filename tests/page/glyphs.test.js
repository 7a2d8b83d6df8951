/**
 * Every character that the built page may show has a glyph in the fonts the application depends on, so that no text
 * shows an empty box on a freshly installed machine.
 */
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { BUILT_PAGE_FOLDER } from "../support/browser.js";

/** The system's own sans-serif face, the colour emoji and the symbol font of the package's dependencies. */
const FONTS = ["DejaVu Sans:style=Book", "Noto Color Emoji", "Symbola"];

/**
 * The characters that a font has a glyph for, as fontconfig lists them.
 * @param {string} font
 */
function charactersOf(font) {
  const ranges = execFileSync("fc-list", [font, "charset"], { encoding: "utf8" }).split("\n")[0];
  assert.match(ranges, /charset=/, `${font} is not installed`);
  return ranges
    .replace(/^.*charset=/, "")
    .trim()
    .split(/\s+/)
    .map((range) => range.split("-").map((end) => Number.parseInt(end, 16)));
}

/**
 * @param {string} folder
 * @returns {string[]}
 */
const textFilesBelow = (folder) =>
  readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile() && /\.(html|js|json)$/.test(entry.name))
    .map((entry) => path.join(entry.parentPath, entry.name));

test("each character of the page's texts has a glyph in an installed font", () => {
  const covered = FONTS.map(charactersOf);
  const hasGlyph = (/** @type {number} */ code) =>
    covered.some((ranges) => ranges.some(([first, last = first]) => code >= first && code <= last));
  // Joiners and variation selectors choose how a glyph is drawn; they have none of their own.
  const shaping = new Set([0x200c, 0x200d, 0xfe0e, 0xfe0f]);

  /** @type {Map<string, string>} */
  const missing = new Map();
  for (const file of textFilesBelow(BUILT_PAGE_FOLDER.pathname)) {
    for (const character of new Set(readFileSync(file, "utf8"))) {
      const code = character.codePointAt(0) ?? 0;
      if (code < 0x7f || shaping.has(code) || hasGlyph(code)) continue;
      missing.set(`U+${code.toString(16).toUpperCase()} ${character}`, path.relative(BUILT_PAGE_FOLDER.pathname, file));
    }
  }
  assert.deepEqual(Object.fromEntries(missing), {});
});
