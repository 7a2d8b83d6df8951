/**
 * Measures the optimised build in its real window, each figure beside its reference as medians of one run, and
 * prints the table. scripts/bench builds the program and runs this on a virtual display of its own.
 *
 *   node bench/run.js [GROUP…]   only the named groups: start-up, game, library, editor, install, download, evenings
 *
 * It exits with 0 whether or not the limits are met: it reports. A figure that could not be measured makes it exit
 * with 1, after the table.
 */
import path from "node:path";
import { measureEvenings } from "./evenings.js";
import { tableOf } from "./figures.js";
import { measureEditor, measureLibrary, measureNextQuestion } from "./screens.js";
import { measureStartUp } from "./start-up.js";
import { measureDownload, measureInstall } from "./transfers.js";
import { openWindow, withPageState } from "./window.js";

/** @typedef {import("./figures.js").Figure} Figure */
/** @typedef {import("../tests/support/app.js").App} App */

const PROJECT = new URL("..", import.meta.url).pathname;
const BUILD = path.join(PROJECT, "build");
const OUTPUT = path.join(BUILD, "bench-results");

/** Chosen so that the whole run takes a few minutes; each median is of this many repetitions of its figure. */
const COUNTS = {
  starts: 7,
  settleMs: 2000,
  frames: 30,
  library: 7,
  install: 5,
  download: 5,
  evenings: 10,
};

/**
 * A group that runs in a window of its own, with a fresh profile. A failure says whether the page was still there.
 * @param {(app: App) => Promise<Figure | Figure[]>} measure
 */
const inWindow = (measure) => async () => {
  const { app, close } = await openWindow();
  try {
    return await measure(app);
  } catch (failure) {
    throw await withPageState(app, failure);
  } finally {
    await close();
  }
};

/** @type {{ name: string, works: string[], measure: () => Promise<Figure | Figure[]> }[]} */
const GROUPS = [
  {
    name: "start-up",
    works: ["launch to Home drawn", "memory on Home, all processes"],
    measure: () =>
      measureStartUp({ build: BUILD, output: OUTPUT }, { repetitions: COUNTS.starts, settleMs: COUNTS.settleMs }),
  },
  {
    name: "game",
    works: ["key to next question drawn, 50 questions", "key to next question drawn, 1,000 questions"],
    measure: inWindow((app) => measureNextQuestion(app, { repetitions: COUNTS.frames })),
  },
  {
    name: "library",
    works: ["Library with 500 packs"],
    measure: inWindow((app) => measureLibrary(app, { repetitions: COUNTS.library })),
  },
  {
    name: "editor",
    works: ["a keystroke in an editor with 500 questions"],
    measure: inWindow((app) => measureEditor(app, { repetitions: COUNTS.frames })),
  },
  {
    name: "install",
    works: ["install of a 50 MiB package"],
    measure: inWindow((app) => measureInstall(app, { repetitions: COUNTS.install })),
  },
  {
    name: "download",
    works: ["200 MiB verified download", "memory growth of the host during it"],
    measure: () => measureDownload({ repetitions: COUNTS.download }),
  },
  {
    name: "evenings",
    works: ["memory after ten evenings"],
    measure: inWindow((app) => measureEvenings(app, { evenings: COUNTS.evenings })),
  },
];

async function main() {
  const wanted = process.argv.slice(2);
  const unknown = wanted.filter((name) => !GROUPS.some((group) => group.name === name));
  if (unknown.length > 0) {
    console.error(`No such group: ${unknown.join(", ")}. The groups: ${GROUPS.map(({ name }) => name).join(", ")}`);
    return 2;
  }
  /** @type {Figure[]} */
  const figures = [];
  for (const group of GROUPS.filter(({ name }) => wanted.length === 0 || wanted.includes(name))) {
    const began = Date.now();
    process.stderr.write(`bench: ${group.name}…`);
    try {
      figures.push(...[await group.measure()].flat());
    } catch (failure) {
      const reason = failure instanceof Error ? (failure.stack ?? failure.message) : String(failure);
      figures.push(...group.works.map((work) => ({ work, failure: reason })));
    }
    process.stderr.write(` ${((Date.now() - began) / 1000).toFixed(0)} s\n`);
  }
  console.log(`\n${tableOf(figures)}`);
  return figures.some(({ failure }) => failure) ? 1 : 0;
}

process.exitCode = await main();
// The windows and servers are closed; whatever a failure left open must not keep the bench waiting.
process.exit();
