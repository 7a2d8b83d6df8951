// Renders the pictures into page/assets, and the desktop's icons into packaging/icons. Arguments, if any, choose
// the sources whose path contains one of them.
// Needs rsvg-convert and pngquant (Debian: librsvg2-bin, pngquant) and the font package @fontsource/m-plus-1 from npm.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { inflateSync } from "node:zlib";
import { PICTURES } from "./pictures.js";

const KIT_FOLDER = new URL("kit/", import.meta.url);
const ASSETS_FOLDER = new URL("../../page/assets/", import.meta.url);
const REPOSITORY = new URL("../../", import.meta.url);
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
 * The font file inside a WOFF container, as the plain font that the text layout library reads.
 * @param {Buffer} woff
 */
function unwrapWoff(woff) {
  const tableCount = woff.readUInt16BE(12);
  const tables = Array.from({ length: tableCount }, (_, index) => {
    const entry = 44 + index * 20;
    const [offset, storedLength, length] = [4, 8, 12].map((field) => woff.readUInt32BE(entry + field));
    const stored = woff.subarray(offset, offset + storedLength);
    return { entry, data: storedLength < length ? inflateSync(stored) : stored };
  });
  const power = 2 ** Math.floor(Math.log2(tableCount));
  const directory = Buffer.alloc(12 + 16 * tableCount);
  directory.writeUInt32BE(woff.readUInt32BE(4), 0);
  directory.writeUInt16BE(tableCount, 4);
  directory.writeUInt16BE(power * 16, 6);
  directory.writeUInt16BE(Math.log2(power), 8);
  directory.writeUInt16BE((tableCount - power) * 16, 10);
  let offset = directory.length;
  const bodies = tables.map(({ entry, data }, index) => {
    const record = 12 + 16 * index;
    woff.copy(directory, record, entry, entry + 4);
    directory.writeUInt32BE(woff.readUInt32BE(entry + 16), record + 4);
    directory.writeUInt32BE(offset, record + 8);
    directory.writeUInt32BE(data.length, record + 12);
    const padded = Buffer.alloc(Math.ceil(data.length / 4) * 4);
    data.copy(padded);
    offset += padded.length;
    return padded;
  });
  return Buffer.concat([directory, ...bodies]);
}

/**
 * A font configuration that adds the drawings' typeface to the system's, so that every machine sets the text alike.
 * @returns {NodeJS.ProcessEnv}
 */
function environmentWithFont() {
  const woff = new URL("../../node_modules/@fontsource/m-plus-1/files/m-plus-1-latin-900-normal.woff", import.meta.url);
  if (!existsSync(woff)) throw new Error("The font is missing: npm install @fontsource/m-plus-1");
  const folder = mkdtempSync(path.join(tmpdir(), "kettlequarry-fonts-"));
  process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
  writeFileSync(path.join(folder, "m-plus-1-black.ttf"), unwrapWoff(readFileSync(woff)));
  // The package names the face "M PLUS 1 Black"; the drawings ask for the family at weight 900.
  const configuration = `<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>
<include ignore_missing="yes">/etc/fonts/fonts.conf</include><dir>${folder}</dir><cachedir>${folder}</cachedir>
<match target="pattern"><test name="family"><string>M PLUS 1</string></test>
<edit name="family" mode="prepend" binding="strong"><string>M PLUS 1 Black</string></edit></match></fontconfig>`;
  writeFileSync(path.join(folder, "fonts.conf"), configuration);
  return { ...process.env, FONTCONFIG_FILE: path.join(folder, "fonts.conf") };
}

const environment = environmentWithFont();

/**
 * @param {string} command
 * @param {string[]} options
 * @param {string | Buffer} input
 */
const pipeThrough = (command, options, input) =>
  execFileSync(command, options, { input, env: environment, maxBuffer: Infinity });

/**
 * The picture with its colours reduced to a palette, which keeps gradients smooth (it dithers) at a third of the size;
 * a picture that a palette cannot carry well enough, or that it would not make smaller, is kept as it is.
 * @param {Buffer} png
 */
function compress(png) {
  try {
    const reduced = pipeThrough("pngquant", ["--quality", "80-100", "--speed", "1", "--strip", "-"], png);
    return reduced.length < png.length ? reduced : png;
  } catch (error) {
    const qualityNotReached = 99;
    if (/** @type {{ status?: number }} */ (error).status === qualityNotReached) return png;
    throw error;
  }
}

const wanted = process.argv.slice(2);
const kit = readKit();
for (const { source, target, width } of PICTURES) {
  if (wanted.length > 0 && !wanted.some((part) => source.includes(part))) continue;
  const drawing = (await readDrawing(source)).replace(OPENING_TAG, (tag) => `${tag}<defs>${kit}</defs>`);
  const png = compress(pipeThrough("rsvg-convert", ["--width", String(width), "--keep-aspect-ratio"], drawing));
  const file = target.startsWith("/") ? new URL(target.slice(1), REPOSITORY) : new URL(target, ASSETS_FOLDER);
  mkdirSync(new URL(".", file), { recursive: true });
  writeFileSync(file, png);
  console.log(`${target}: ${Math.round(png.length / 1024)} KiB`);
}
