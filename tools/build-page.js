/**
 * Builds the tree that the application serves, which also runs from plain files in a browser.
 *
 *   node tools/build-page.js [--out DIR] [--server-url URL]
 *
 * Every script and style sheet in page/assets is an entry and is bundled under its own name; pages are assembled from
 * their fragments; everything else is copied. Files that did not change are left alone, so that the native build
 * embeds only what is new.
 */
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { buildSync } from "esbuild";
import { builtInPacksScript } from "./built-in-packs.js";

const projectFolder = fileURLToPath(new URL("..", import.meta.url));
const pageFolder = path.join(projectFolder, "page");
const product = JSON.parse(readFileSync(path.join(projectFolder, "config/product.json"), "utf8"));

const { values: options } = parseArgs({ options: { out: { type: "string" }, "server-url": { type: "string" } } });
const outputFolder = path.resolve(options.out ?? path.join(projectFolder, "build/page"));
const settings = { version: product.version, serverUrl: options["server-url"] ?? product.serverUrl };

/**
 * @param {string} folder
 * @returns {string[]}
 */
function filesBelow(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(folder, entry.name);
    return entry.isDirectory() ? filesBelow(file) : [file];
  });
}

/** @param {string} entry A script or a style sheet. */
function bundle(entry) {
  const { outputFiles } = buildSync({
    entryPoints: [entry],
    absWorkingDir: projectFolder,
    bundle: true,
    write: false,
    format: "iife",
    charset: "utf8",
    target: "safari16",
    banner: { js: '"use strict";' },
    define: { BUILD_SETTINGS: JSON.stringify(settings) },
  });
  return outputFiles[0].text;
}

/**
 * Puts in each `<!-- include area/fragment.html -->`, and the bundle of each script or style sheet marked `data-inline`.
 * @param {string} file
 * @returns {string}
 */
function assemble(file) {
  /** @param {string} tag */
  const bundleNamedBy = (tag) => bundle(path.resolve(path.dirname(file), tag.match(/(?:src|href)="(.*?)"/)?.[1] ?? ""));
  return readFileSync(file, "utf8")
    .replace(/<script [^>]*data-inline[^>]*><\/script>/g, (tag) => `<script>\n${bundleNamedBy(tag)}</script>`)
    .replace(/<link [^>]*data-inline[^>]*>/g, (tag) => `<style>\n${bundleNamedBy(tag)}</style>`)
    .replace(/<!-- include (\S+) -->/g, (_, fragment) =>
      existsSync(path.join(pageFolder, fragment)) ? assemble(path.join(pageFolder, fragment)).trim() : "",
    );
}

/** @type {Record<string, (file: string) => string>} */
const BUILDERS = { ".html": assemble, ".js": bundle, ".css": bundle };

/** @returns {Map<string, Buffer>} The content of every served file, by its path in the output folder. */
function buildAll() {
  const sources = [path.join(pageFolder, "kettle-quarry-trivia.html"), ...filesBelow(path.join(pageFolder, "assets"))];
  const served = new Map();
  for (const source of sources) {
    const builder = BUILDERS[path.extname(source)];
    const content = builder ? Buffer.from(builder(source)) : readFileSync(source);
    served.set(path.join(outputFolder, path.relative(pageFolder, source)), content);
  }
  const builtInPacks = builtInPacksScript(path.join(pageFolder, "packs/built-in"));
  served.set(path.join(outputFolder, "assets/packs/official-packs.generated.js"), Buffer.from(builtInPacks));
  return served;
}

const served = buildAll();
for (const [file, content] of served) {
  if (existsSync(file) && readFileSync(file).equals(content)) continue;
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, content);
}
for (const file of filesBelow(path.join(outputFolder, "assets"))) {
  if (!served.has(file)) rmSync(file);
}
