/**
 * The Debian package, made by CPack from the build that the other tests use: what it lays out, what it depends on,
 * and a desktop entry that takes the program's files.
 */
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

const BUILD = new URL("../../build/", import.meta.url).pathname;
const PRODUCT = JSON.parse(readFileSync(new URL("../../config/product.json", import.meta.url), "utf8"));
const ID = PRODUCT.identifier;

/** The command's output; what it says on the side is kept for its failure. @param {string} command @param {string[]} options */
const run = (command, options) =>
  execFileSync(command, options, { encoding: "utf8", maxBuffer: 64 << 20, stdio: ["ignore", "pipe", "pipe"] });

let folder = "";
let tree = "";
/** @type {Record<string, string>} */
let control = {};
/** @type {string[]} */
let files = [];
let deb = "";

before(() => {
  folder = mkdtempSync(path.join(tmpdir(), "kettlequarry-package-"));
  run("cpack", ["-G", "DEB", "--config", path.join(BUILD, "CPackConfig.cmake"), "-B", folder]);
  const name = readdirSync(folder).find((entry) => entry.endsWith(".deb"));
  assert.ok(name, "CPack made no package");
  deb = path.join(folder, name);
  control = Object.fromEntries(
    ["Package", "Version", "Depends", "Section"].map((field) => [field, run("dpkg-deb", ["-f", deb, field]).trim()]),
  );
  files = run("dpkg-deb", ["-c", deb])
    .split("\n")
    .filter((line) => line && !line.endsWith("/"))
    .map((line) => line.slice(line.indexOf("./") + 1));
  tree = path.join(folder, "tree");
  run("dpkg-deb", ["-x", deb, tree]);
});

after(() => rmSync(folder, { recursive: true, force: true }));

test("the package holds the program, its desktop entry, file type, icons, copyright and changelog, and nothing else", () => {
  const sizes = [16, 24, 32, 48, 64, 128, 256, 512];
  assert.deepEqual(
    files.sort(),
    [
      "/usr/bin/kettlequarry-trivia",
      `/usr/share/applications/${ID}.desktop`,
      "/usr/share/doc/kettlequarry-trivia/changelog.gz",
      "/usr/share/doc/kettlequarry-trivia/copyright",
      ...sizes.map((size) => `/usr/share/icons/hicolor/${size}x${size}/apps/${ID}.png`),
      `/usr/share/mime/packages/${ID}.xml`,
    ].sort(),
  );
  assert.equal(control.Package, "kettlequarry-trivia");
  assert.equal(control.Version, PRODUCT.version);
  for (const size of sizes) {
    const header = readFileSync(path.join(tree, `usr/share/icons/hicolor/${size}x${size}/apps/${ID}.png`));
    assert.deepEqual([header.readUInt32BE(16), header.readUInt32BE(20)], [size, size], `the ${size} icon's size`);
  }
  const copyright = readFileSync(path.join(tree, "usr/share/doc/kettlequarry-trivia/copyright"), "utf8");
  assert.match(copyright, /Files: node_modules\/fflate\/\*\nCopyright: \d{4} Arjun Barrett\nLicense: Expat/);
  assert.match(copyright, /Files: nlohmann\/\*\nCopyright: [\d-]+ Niels Lohmann\nLicense: Expat/);
});

test("lintian finds no error in the package", () => {
  const lintian = spawnSync("lintian", ["--fail-on", "error", "--no-tag-display-limit", deb], { encoding: "utf8" });
  assert.equal(lintian.error, undefined, "lintian could not be started");
  assert.doesNotMatch(lintian.stdout, /^E: /m, lintian.stdout);
  assert.equal(lintian.status, 0, lintian.stdout + lintian.stderr);
});

test("the package needs at run time what the program finds at run time, and nothing for building", () => {
  const needs = control.Depends.split(/,\s*/);
  const names = needs.flatMap((need) => need.split(/\s*\|\s*/).map((choice) => choice.replace(/\s*\(.*\)$/, "")));
  for (const name of [
    "libwebkit2gtk-4.1-0",
    "libgtk-3-0",
    "libbrotli1",
    "gstreamer1.0-plugins-base",
    "gstreamer1.0-plugins-good",
    "fonts-noto-color-emoji",
    "fonts-symbola",
    "glib-networking",
    "ca-certificates",
  ]) {
    assert.ok(names.includes(name), `depends on ${name}`);
  }
  assert.ok(
    needs.some((need) => /gstreamer1\.0-(pulseaudio|alsa)/.test(need)),
    "depends on a sound output",
  );
  // What scripts/run installs to run the program, the package must bring too.
  const setup = readFileSync(new URL("../../scripts/setup.sh", import.meta.url), "utf8");
  const runPackages = /RUN_PACKAGES=\(([^)]*)\)/.exec(setup)?.[1].trim().split(/\s+/) ?? [];
  assert.ok(runPackages.length > 0);
  for (const name of runPackages) assert.ok(names.includes(name), `depends on ${name}, which scripts/run installs`);
  const forBuilding = names.filter((name) => /-dev$|^(cmake|ninja-build|g\+\+|pkg-config|nodejs|npm)$/.test(name));
  assert.deepEqual(forBuilding, []);
});

test("the desktop entry validates, starts the installed program on files, and takes packages and CSV files", () => {
  const entry = path.join(tree, `usr/share/applications/${ID}.desktop`);
  const report = run("desktop-file-validate", [entry]).trim();
  assert.equal(report, "", `desktop-file-validate: ${report}`);
  const keys = Object.fromEntries(
    readFileSync(entry, "utf8")
      .split("\n")
      .filter((line) => line.includes("="))
      .map((line) => [line.slice(0, line.indexOf("=")), line.slice(line.indexOf("=") + 1)]),
  );
  assert.equal(keys.Name, PRODUCT.name);
  assert.equal(keys.Exec, "kettlequarry-trivia %F");
  assert.equal(keys.Icon, ID);
  assert.deepEqual(keys.MimeType.split(";").filter(Boolean).sort(), ["application/x-kqquiz", "text/csv"]);

  const types = readFileSync(path.join(tree, `usr/share/mime/packages/${ID}.xml`), "utf8");
  assert.match(types, /<mime-type type="application\/x-kqquiz">[\s\S]*<glob pattern="\*\.kqquiz"\/>/);
  // The file-type database must read the entry: a mistake there leaves packages unknown to the desktop.
  const database = path.join(folder, "mime");
  run("cp", ["-r", path.join(tree, "usr/share/mime"), database]);
  run("update-mime-database", [database]);
  assert.match(readFileSync(path.join(database, "globs2"), "utf8"), /:application\/x-kqquiz:\*\.kqquiz/);
});
