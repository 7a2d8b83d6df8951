/**
 * Start-up: the optimised program against an empty web view window, both started straight from here and watched
 * alike by kq_bench_first_frame until their window's picture has settled; then the memory of all their processes.
 */
import { execFile } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { newProfile } from "../tests/support/app.js";
import { alternate, duration, mebibytes, median, ratioFigure } from "./figures.js";

const run = promisify(execFile);

/**
 * @typedef {object} Start
 * @property {number} drawnMs
 * @property {number[]} changesMs
 * @property {string} picture
 * @property {number} pssKiB
 * @property {{ pid: number, name: string, pssKiB: number, cpuMs: number }[]} processes
 */

/** How long the first, uncounted start of each program runs on after its picture settles. */
const SET_UP_MS = 8000;

/**
 * @param {{ build: string, output: string }} places the build folder, and where the settled pictures and logs go
 * @param {{ repetitions: number, settleMs: number }} counts
 */
export async function measureStartUp({ build, output }, { repetitions, settleMs }) {
  mkdirSync(output, { recursive: true });
  const watch = path.join(build, "bench", "kq_bench_first_frame");
  /**
   * One start in a profile that earlier starts have already set up, as the user's is.
   * @param {string} name
   * @param {{ executable: string, args: string[], profile: import("../tests/support/app.js").Profile }} program
   * @returns {Promise<Start>}
   */
  const start = async (name, { executable, args, profile }, settlingMs = settleMs) => {
    const log = path.join(output, `${name}.log`);
    const picture = path.join(output, `${name}.ppm`);
    const options = ["--settle-ms", String(settlingMs), "--log", log, "--picture", picture, "--", executable, ...args];
    const { stdout } = await run(watch, options, { env: { ...process.env, ...profile.env }, timeout: 60_000 });
    return JSON.parse(stdout);
  };
  const application = { executable: path.join(build, "kettlequarry-trivia"), args: [], profile: newProfile() };
  const empty = {
    executable: path.join(build, "bench", "kq_bench_empty_window"),
    args: ["--report"],
    profile: newProfile(),
  };
  // The first start of each sets up its profile and fills the disk's cache; it is not counted. It runs long enough for
  // what the page does once it has settled, such as keeping the font lists that this machine can use.
  await start("application", application, SET_UP_MS);
  await start("empty-window", empty, SET_UP_MS);

  /** @type {Start[]} */
  const starts = [];
  /** @type {Start[]} */
  const references = [];
  await alternate(
    repetitions,
    async () => {
      const started = await start("application", application);
      starts.push(started);
      return started.drawnMs;
    },
    async () => {
      const started = await start("empty-window", empty);
      references.push(started);
      return started.drawnMs;
    },
  );
  const internal = readFileSync(path.join(output, "empty-window.log"), "utf8").match(/^drawn ([\d.]+)/m);
  return [
    ratioFigure({
      work: "launch to Home drawn",
      measured: starts.map(({ drawnMs }) => drawnMs),
      reference: references.map(({ drawnMs }) => drawnMs),
      limit: 1.5,
      format: duration,
      notes: [
        `the application's picture changed at ${moments(starts)}; the empty window's at ${moments(references)}`,
        `processor time to the settled picture: application ${shares(starts, "cpuMs", duration)}; ` +
          `empty window ${shares(references, "cpuMs", duration)}`,
        ...(internal
          ? [`the empty window's own clock, main() to its first frame: ${duration(Number(internal[1]))}`]
          : []),
        `the settled pictures of the last runs: ${path.join(output, "application.ppm")} and empty-window.ppm`,
      ],
    }),
    ratioFigure({
      work: "memory on Home, all processes",
      measured: starts.map(({ pssKiB }) => pssKiB),
      reference: references.map(({ pssKiB }) => pssKiB),
      limit: 1.5,
      format: mebibytes,
      notes: [
        `application: ${shares(starts, "pssKiB", mebibytes)}`,
        `empty window: ${shares(references, "pssKiB", mebibytes)}`,
      ],
    }),
  ];
}

/**
 * When the picture changed on the way, in the run of the median time: "212, 590, 1,180 ms".
 * @param {Start[]} starts
 */
function moments(starts) {
  const sorted = [...starts].sort((first, second) => first.drawnMs - second.drawnMs);
  const middle = sorted[Math.floor(sorted.length / 2)];
  return `${middle.changesMs.map((at) => Math.round(at).toLocaleString("en")).join(", ")} ms`;
}

/**
 * Each kind of process's median share of a figure: "kettlequarry-tr 51 MiB, WebKitWebProces 270 MiB, …".
 * @param {Start[]} starts
 * @param {"pssKiB" | "cpuMs"} figure
 * @param {(value: number) => string} format
 */
function shares(starts, figure, format) {
  /** @type {Map<string, number[]>} */
  const byName = new Map();
  for (const { processes } of starts) {
    /** @type {Map<string, number>} */
    const own = new Map();
    for (const process of processes) own.set(process.name, (own.get(process.name) ?? 0) + process[figure]);
    for (const [name, value] of own) byName.set(name, [...(byName.get(name) ?? []), value]);
  }
  return [...byName].map(([name, values]) => `${name} ${format(median(values))}`).join(", ");
}
