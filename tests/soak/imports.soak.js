/**
 * Imports thousands of mutated packages and CSV files. Each must end in a message, or in a stored pack that lists,
 * reads whole after a restart, plays to its final screen and opens in the editor; never in an exception, a hang or a
 * half-stored pack. Run by scripts/soak; KQ_SOAK_COUNT sets how many files, KQ_SOAK_SEED where the seeds start.
 */
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { test } from "node:test";
import { Worker } from "node:worker_threads";
import { openPage } from "../support/browser.js";
import { playToTheEnd, screenOf } from "../support/game-page.js";
import { mutatedCSV, mutatedPackage, randomFrom } from "./mutations.js";

const COUNT = Number(process.env.KQ_SOAK_COUNT ?? 2000);
const FIRST_SEED = Number(process.env.KQ_SOAK_SEED ?? 1);
/** A case that takes longer than this has hung. */
const HANG_MILLISECONDS = 60_000;
/** Stored packs of distinct questions that are played in the page, at most. */
const PLAYED = Number(process.env.KQ_SOAK_PLAYED ?? 150);
const FAILED_FOLDER = new URL("../../build/soak/", import.meta.url).pathname;

/**
 * Runs the cases from a seed on in a worker, and starts a new one past a case that hangs.
 * @param {number} firstSeed
 * @param {number} count
 * @returns {Promise<any[]>}
 */
function runCases(firstSeed, count) {
  const results = /** @type {any[]} */ ([]);
  return new Promise((resolve) => {
    const startFrom = (/** @type {number} */ seed) => {
      const left = firstSeed + count - seed;
      if (left <= 0) return resolve(results);
      const worker = new Worker(new URL("./import-cases.js", import.meta.url), {
        workerData: { firstSeed: seed, count: left },
        resourceLimits: { maxOldGenerationSizeMb: 2048 },
      });
      let current = seed;
      let watchdog = setTimeout(hang, HANG_MILLISECONDS);
      function hang() {
        results.push({ seed: current, kind: current % 5 === 0 ? "csv" : "kqquiz", how: [], faults: ["hung"] });
        worker.terminate();
      }
      worker.on("message", (message) => {
        clearTimeout(watchdog);
        watchdog = setTimeout(hang, HANG_MILLISECONDS);
        if ("started" in message) current = message.started;
        else results.push(message.finished);
      });
      worker.on("error", (failure) => results.push({ seed: current, how: [], faults: [`worker: ${failure}`] }));
      worker.on("exit", () => {
        clearTimeout(watchdog);
        startFrom(current + 1);
      });
    };
    startFrom(firstSeed);
  });
}

/** @param {any} result Keeps the file of a failed case, so that it can be opened by hand. */
function keep(result) {
  mkdirSync(FAILED_FOLDER, { recursive: true });
  const { bytes } = (result.kind === "csv" ? mutatedCSV : mutatedPackage)(randomFrom(result.seed));
  const file = `${FAILED_FOLDER}/seed-${result.seed}.${result.kind}`;
  writeFileSync(file, bytes);
  return file;
}

test(`${COUNT} mutated files each end in a message or in a whole stored pack`, async (t) => {
  const results = await runCases(FIRST_SEED, COUNT);
  const seen = new Set(results.map(({ seed }) => seed));
  for (let seed = FIRST_SEED; seed < FIRST_SEED + COUNT; seed++) {
    if (!seen.has(seed))
      results.push({ seed, kind: seed % 5 === 0 ? "csv" : "kqquiz", how: [], faults: ["no answer"] });
  }
  const failed = results.filter((result) => result.faults.length > 0);
  const stored = results.filter((result) => result.pack);
  const messages = new Map();
  for (const { message } of results)
    if (message) messages.set(message.slice(0, 60), (messages.get(message.slice(0, 60)) ?? 0) + 1);
  t.diagnostic(
    `${results.length} files: ${stored.length} stored, ${results.length - stored.length - failed.length} refused, ${failed.length} faults`,
  );
  for (const [message, times] of [...messages].sort((a, b) => b[1] - a[1]).slice(0, 25))
    t.diagnostic(`${times}× ${message}`);
  for (const result of failed.slice(0, 20))
    t.diagnostic(`seed ${result.seed} (${result.how}) → ${keep(result)}: ${result.faults.join("; ")}`);
  assert.equal(failed.length, 0);
  playedPacks.push(...distinct(stored.map((result) => ({ seed: result.seed, pack: result.pack }))).slice(0, PLAYED));
});

/** @type {{seed: number, pack: any}[]} */
const playedPacks = [];

/** @param {{seed: number, pack: any}[]} cases Those whose questions differ from all before. */
function distinct(cases) {
  const seen = new Set();
  return cases.filter(({ pack }) => {
    const key = JSON.stringify([pack.name, pack.questions, pack.listing]);
    return !seen.has(key) && seen.add(key);
  });
}

test("each stored pack of distinct questions plays to its final screen and opens in the editor", async (t) => {
  if (playedPacks.length === 0) return;
  const page = await openPage(t, { fakeClock: false });
  page.on("dialog", (dialog) => dialog.accept());
  /** @type {string[]} */
  let errors = [];
  page.on("pageerror", (failure) => errors.push(failure.stack ?? failure.message));
  page.on("console", (message) => {
    // The page here serves no stored files, so a clip fails to load, and the player says so as it should.
    const isExpected = /Failed to load resource|net::ERR|^Audio playback error for source:/.test(message.text());
    if (message.type() === "error" && !isExpected) errors.push(message.text());
  });
  /** @type {string[]} */
  const faults = [];
  for (const { seed, pack } of playedPacks) {
    errors = [];
    try {
      await page.evaluate(async (pack) => {
        const storage = /** @type {any} */ (window.quizStorage);
        const driver = storage.driver;
        driver.ownGetQuiz ??= driver.getQuiz.bind(driver);
        driver.ownListQuizzes ??= driver.listQuizzes.bind(driver);
        const { listing, ...stored } = pack;
        driver.getQuiz = async (/** @type {string} */ id) =>
          id === "fuzz-played" ? structuredClone({ ...stored, id }) : driver.ownGetQuiz(id);
        driver.listQuizzes = async () =>
          (await driver.ownListQuizzes()).set("fuzz-played", { ...(listing ?? {}), id: "fuzz-played" });
        window.AppRouter.navigate("home");
        window.HomeService?.renderHomeLibrary();
        window.LibraryService?.renderLibrary();
        window.AppRouter.navigate("setup");
        await window.loadQuizPackById("fuzz-played");
      }, pack);
      await page.click("#runQuizButton");
      // A question takes a press, each round a few more steps: break, answers, scores.
      await playToTheEnd(page, () => "1", 2 * pack.questions.length + 200);
      await page.evaluate(() => window.openCreatorEdit("fuzz-played"));
      await page.waitForFunction(() => document.body.dataset.activeScreen === "creator");
      await page.evaluate(() => window.AppRouter.navigate("studio"));
      assert.notEqual(await screenOf(page), "creator");
    } catch (failure) {
      errors.push(String(failure));
    }
    if (errors.length > 0) faults.push(`seed ${seed}: ${errors.join(" | ").slice(0, 600)}`);
  }
  t.diagnostic(`${playedPacks.length} stored packs played and opened`);
  for (const fault of faults.slice(0, 20)) t.diagnostic(fault);
  assert.deepEqual(faults, []);
});
