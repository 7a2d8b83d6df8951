// Renders the pictures into page/assets. Arguments, if any, choose the sources whose path contains one of them.
import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { PICTURES } from "./pictures.js";

const KIT_FOLDER = new URL("kit/", import.meta.url);
const ASSETS_FOLDER = new URL("../../page/assets/", import.meta.url);
const OPENING_TAG = /<svg[^>]*>/;

/** The paints, filters and props that every drawing may name by id. */
function readKit() {
  const files = readdirSync(KIT_FOLDER).sort();
  const drawings = files.map((file) => readFileSync(new URL(file, KIT_FOLDER), "utf8"));
  return drawings.map((drawing) => drawing.replace(OPENING_TAG, "").replace("</svg>", "")).join("");
}

/**
 * @param {string} source an SVG file, or a module whose `draw` answers SVG text
 * @returns {Promise<string>}
 */
async function readDrawing(source) {
  const url = new URL(source, import.meta.url);
  return source.endsWith(".svg") ? readFileSync(url, "utf8") : (await import(url.href)).draw();
}

/**
 * @param {string} command
 * @param {string[]} options
 * @param {string | Buffer} input
 */
const pipeThrough = (command, options, input) => execFileSync(command, options, { input, maxBuffer: Infinity });

const wanted = process.argv.slice(2);
const kit = readKit();
for (const { source, target, width } of PICTURES) {
  if (wanted.length > 0 && !wanted.some((part) => source.includes(part))) continue;
  const drawing = (await readDrawing(source)).replace(OPENING_TAG, (tag) => `${tag}<defs>${kit}</defs>`);
  const png = pipeThrough("rsvg-convert", ["--width", String(width), "--keep-aspect-ratio"], drawing);
  const file = new URL(target, ASSETS_FOLDER);
  mkdirSync(new URL(".", file), { recursive: true });
  writeFileSync(file, png);
  console.log(`${target}: ${Math.round(png.length / 1024)} KiB`);
}
