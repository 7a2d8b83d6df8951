/** The application's real window for the bench, started through the driver as the tests start it, and packs for it. */
import { launchApp, TEST_EXECUTABLE } from "../tests/support/app.js";
import { installFrameClock } from "./in-page.js";
import { applicationUnder, commandOf, processTree } from "./processes.js";

/** @typedef {import("../tests/support/app.js").App} App */

/** What a page-side measurement answers: its repetitions and those of its reference, or why it could not run yet. */
/** @typedef {{ measured: number[], reference: number[] } | { missing: string }} PageTimings */

/**
 * Starts the test executable (the optimised build, open to the driver) with a profile of its own, and gives its page
 * the bench's clock.
 * @param {{ profile?: import("../tests/support/app.js").Profile }} [options]
 */
export async function openWindow(options = {}) {
  /** @type {(() => unknown)[]} */
  const endings = [];
  const owner = /** @type {import("node:test").TestContext} */ (
    /** @type {unknown} */ ({ after: (/** @type {() => unknown} */ ending) => endings.push(ending) })
  );
  const app = await launchApp(owner, options);
  const host = hostOf(app);
  const processes = () => processTree(host);
  let ours = processes();
  const close = async () => {
    ours = [...new Set([...ours, ...processes()])];
    for (const ending of endings.reverse()) await ending();
    // Gone with all its processes, so that the next window has the machine to itself and the profile can go.
    const alive = () => ours.filter((pid) => commandOf(pid) !== "");
    for (let waited = 0; alive().length > 0 && waited < 10_000; waited += 50)
      await new Promise((resolve) => setTimeout(resolve, 50));
    for (const pid of alive()) {
      process.stderr.write(`\nbench: ${commandOf(pid)} (${pid}) outlived its window by 10 s and is ended\n`);
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // It ended by itself in the meantime.
      }
    }
  };
  try {
    // A measurement runs in the page as one script, for longer than a test's would.
    const timeouts = await fetch(`${app.base}/timeouts`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ script: 600_000 }),
    });
    if (!timeouts.ok) throw new Error(`the driver kept its script timeout: ${await timeouts.text()}`);
    await app.run(installFrameClock);
    await quiet(app);
  } catch (failure) {
    await close();
    throw failure;
  }
  return { app, close };
}

/**
 * Waits until the page draws at its steady pace.
 * @param {App} app
 */
export const quiet = (app) =>
  app.run(() => /** @type {import("./in-page.js").BenchPage} */ (/** @type {unknown} */ (window)).benchQuiet());

const CATEGORIES = ["General Knowledge", "Science", "History", "Geography", "Music", "Sport", "Film"];

/**
 * Text questions over rounds of `perRound`, each with a question of a usual length.
 * @param {number} count
 * @param {number} perRound
 * @returns {QuizQuestion[]}
 */
export function textQuestions(count, perRound) {
  return Array.from({ length: count }, (_, index) => ({
    round: Math.floor(index / perRound) + 1,
    type: "text",
    category: CATEGORIES[index % CATEGORIES.length],
    question: `Question ${index + 1}: which of the town's three bridges was the first to carry a railway line?`,
    answer: `The ${["North", "Old", "Iron"][index % 3]} Bridge, in ${1800 + (index % 200)}`,
    media: "",
  }));
}

/**
 * Stores packs of the user's own under the given ids.
 * @param {App} app
 * @param {{ id: string, pack: PackData }[]} packs
 */
export async function savePacks(app, packs) {
  // In batches, so that no one script carries megabytes.
  for (let first = 0; first < packs.length; first += 50) {
    await app.run(
      async (batch) => {
        for (const { id, pack } of batch) await window.quizStorage.saveQuiz(id, pack);
      },
      packs.slice(first, first + 50),
    );
  }
}

/**
 * The application's own process, which the driver started for the window; its web and network processes are below it.
 * @param {App} app
 */
export const hostOf = (app) => applicationUnder(app.driverProcess.pid ?? 0, TEST_EXECUTABLE);

/**
 * A failure of a measurement, and whether the page was lost with it: the driver drops a window whose web process
 * crashed or hung, which a failed script alone does not tell.
 * @param {App} app
 * @param {unknown} failure
 */
export async function withPageState(app, failure) {
  const reason = failure instanceof Error ? failure.message : String(failure);
  const answer = await app
    .settle(() => 0)
    .then(
      () => "",
      (/** @type {Error} */ lost) => lost.message,
    );
  if (!answer) return failure;
  const state = /crash|hang/.test(answer) ? "the page crashed or hung" : `the page no longer answers (${answer})`;
  return new Error(`${reason}\n${state}; the kernel's log (dmesg) may name the process that died`);
}

/**
 * @param {PageTimings} timings
 * @returns {timings is { missing: string }}
 */
export const isMissing = (timings) => "missing" in timings;
