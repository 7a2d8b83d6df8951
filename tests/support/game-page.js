/**
 * The game in the plain-browser page, ready at the welcome screen of a pack: tones and clips are recorded rather than
 * heard, and time stands still but for `page.clock.runFor`.
 */
import { openPage } from "./browser.js";

/**
 * @typedef {object} GameOptions
 * @property {Record<string, unknown>[]} [questions] The questions of a pack made for the test.
 * @property {string} [packId] Else the pack to play; by default the built-in showcase pack.
 * @property {string[]} [teams]
 * @property {boolean} [timed]
 * @property {number} [seconds] Per question.
 * @property {number} [countdown] Seconds of the get-ready countdown.
 * @property {string} [theme] A theme of the setup list; by default the pack's.
 * @property {{ width: number, height: number }} [viewport]
 * @property {boolean} [fakeClock] True unless said otherwise.
 */

/** A question of round 1 unless `fields` say otherwise. @param {Record<string, unknown>} [fields] */
export const question = (fields) => ({ round: 1, type: "text", question: "Q?", answer: "A", media: "", ...fields });

/**
 * `count` text questions of one round, numbered from 1.
 * @param {number} round
 * @param {number} count
 */
export const roundOf = (round, count) =>
  Array.from({ length: count }, (_, index) => question({ round, question: `R${round} Q${index + 1}` }));

/** Runs in the page before its scripts: sounds are written down instead of played. */
function recordSounds() {
  const page = /** @type {any} */ (window);
  page.tones = [];
  page.plays = [];
  class SilentOutput {
    currentTime = 0;
    destination = {};
    createOscillator() {
      /** @type {{ frequency?: number, volume?: number }} */
      const tone = {};
      return {
        frequency: { setValueAtTime: (/** @type {number} */ value) => (tone.frequency = value) },
        connect: (/** @type {any} */ gain) => (tone.volume = gain.volume),
        start: () => {},
        stop: (/** @type {number} */ at) => page.tones.push([tone.frequency, at, tone.volume]),
      };
    }
    createGain() {
      const gain = {
        volume: 0,
        gain: {
          setValueAtTime: (/** @type {number} */ value) => (gain.volume = value),
          exponentialRampToValueAtTime: () => {},
        },
        connect: () => {},
        disconnect: () => {},
      };
      return gain;
    }
  }
  page.AudioContext = SilentOutput;
  HTMLMediaElement.prototype.play = function play() {
    page.plays.push(this.currentSrc || this.src);
    return Promise.resolve();
  };
}

/** Keeps count of the repeating timers that are alive, so that a test can see that none outlives its screen. */
function trackIntervals() {
  const page = /** @type {any} */ (window);
  page.liveIntervals = new Set();
  const { setInterval, clearInterval } = window;
  page.setInterval = (/** @type {TimerHandler} */ tick, /** @type {number} */ delay) => {
    const handle = setInterval(tick, delay);
    page.liveIntervals.add(handle);
    return handle;
  };
  page.clearInterval = (/** @type {number | undefined} */ handle) => {
    page.liveIntervals.delete(handle);
    clearInterval(handle);
  };
}

/**
 * Opens the page on the setup screen of a pack and launches its welcome screen.
 * @param {import("node:test").TestContext} t
 * @param {GameOptions} [options]
 */
export async function openGame(
  t,
  {
    questions,
    packId = "default",
    teams = [],
    timed = false,
    seconds,
    countdown,
    theme,
    viewport,
    fakeClock = true,
  } = {},
) {
  const page = await openPage(t, {
    fakeClock,
    keys: { "triviaNight.teams": JSON.stringify(teams) },
    beforeLoad: recordSounds,
    context: viewport ? { viewport } : undefined,
  });
  // After the fake clock has taken the timers over.
  await page.evaluate(trackIntervals);
  await page.evaluate(
    async ({ questions, packId, timed, seconds, countdown, theme }) => {
      if (questions) {
        packId = "test-pack";
        await window.quizStorage.saveQuiz(packId, { name: "Test Night", questions: /** @type {any[]} */ (questions) });
      }
      window.AppRouter.navigate("setup");
      await window.loadQuizPackById(packId);
      const choose = (/** @type {string} */ selector, /** @type {string} */ value) => {
        const field = /** @type {HTMLInputElement} */ (document.querySelector(selector));
        field.value = value;
        field.dispatchEvent(new Event("change", { bubbles: true }));
      };
      if (timed) /** @type {HTMLElement} */ (document.querySelector('input[value="timer"]')).click();
      if (seconds !== undefined) choose("#timerSecondsInput", String(seconds));
      if (countdown !== undefined) choose("#splashSecondsInput", String(countdown));
      if (theme) choose("#themeSelect", theme);
    },
    { questions, packId, timed, seconds, countdown, theme },
  );
  await page.click("#runQuizButton");
  return page;
}

/** @param {import("playwright-core").Page} page */
export const screenOf = (page) => page.evaluate(() => document.body.dataset.activeScreen);

/**
 * What the page has shown of its state: the screen, the visible text of some elements, and the sounds since last asked.
 * @param {import("playwright-core").Page} page
 */
export const tonesOf = (page) =>
  page.evaluate(() => {
    const page = /** @type {any} */ (window);
    const tones = page.tones.map((/** @type {number[]} */ [frequency, , volume]) => `${frequency}@${volume}`);
    page.tones = [];
    return tones;
  });

/**
 * The text of an element, or null when it is not displayed.
 * @param {import("playwright-core").Page} page
 * @param {string} selector
 */
export const shownText = (page, selector) =>
  page.evaluate((selector) => {
    const element = /** @type {HTMLElement | null} */ (document.querySelector(selector));
    return element?.checkVisibility() ? (element.textContent ?? "").trim() : null;
  }, selector);

/**
 * The toast's message while it shows, else null.
 * @param {import("playwright-core").Page} page
 */
export const toastOf = (page) =>
  page.evaluate(() => {
    const toast = document.querySelector("#toast");
    return toast?.classList.contains("visible") ? toast.textContent : null;
  });

/**
 * Plays on from wherever the game stands to the final screen, as a host who presses the obvious button on each screen.
 * @param {import("playwright-core").Page} page
 * @param {(team: string, round: string) => string | null} [scoreOf] What each team scored in a round, by the score
 *   entry's label ("Round 2 Scores"); a round where none has a score is skipped.
 * @param {number} [steps] How many presses and clicks make the end look out of sight.
 * @returns {Promise<string[]>} The toasts shown on the way.
 */
export async function playToTheEnd(page, scoreOf = () => "1", steps = 200) {
  /** @type {string[]} */
  const toasts = [];
  for (let step = 0; step < steps; step++) {
    const screen = await screenOf(page);
    if (screen === "final") return toasts;
    if (screen === "welcome") await page.click("#startButton");
    else if (screen === "splash" || screen === "question") await page.keyboard.press("ArrowRight");
    else if (screen === "break") await page.click("#showAnswersButton");
    else if (screen === "answers")
      await page.click((await page.isVisible("#continueButton")) ? "#continueButton" : "#revealAllButton");
    else if (screen === "scoreEntry") {
      const round = (await shownText(page, "#scoreEntryRoundLabel")) ?? "";
      let isScored = false;
      for (const field of await page.$$(".score-row-input")) {
        const score = scoreOf((await field.getAttribute("data-team")) ?? "", round);
        if (score !== null) await field.fill(score);
        isScored ||= score !== null;
      }
      await page.click(isScored ? "#saveScoresButton" : "#skipScoresButton");
    } else throw new Error(`The game stopped on ${screen}`);
    const toast = await toastOf(page);
    if (toast && toast !== toasts.at(-1)) toasts.push(toast);
    await page.evaluate(() => document.querySelector("#toast")?.classList.remove("visible"));
  }
  throw new Error(`No end in sight, on ${await screenOf(page)}`);
}

/**
 * The podium from left to right and the ranks below it, as the room sees them.
 * @param {import("playwright-core").Page} page
 */
export const leaderboardOf = (page) =>
  page.evaluate(() => {
    /** @param {Element} row */
    const rowText = (row) => {
      if (row.classList.contains("is-empty")) return "-";
      const names = [...row.querySelectorAll(".tied-name, .leaderboard-grid .leaderboard-name")].map(
        (name) => name.textContent,
      );
      const medal = row.querySelector(".leaderboard-medal")?.textContent;
      const total = row.querySelector(".leaderboard-total")?.firstChild?.textContent;
      const badges = [...row.querySelectorAll(".round-badge")].map((badge) => badge.textContent).join(" ");
      return `${medal} ${names.join("+")} ${total}${badges ? ` [${badges}]` : ""}`;
    };
    const podium = [...document.querySelectorAll("#leaderboardList > li")].sort(
      (first, second) => first.getBoundingClientRect().left - second.getBoundingClientRect().left,
    );
    return {
      podium: podium.map(rowText),
      below: [...document.querySelectorAll(".leaderboard-grid > li")].map(rowText),
      tiebreak: /** @type {HTMLElement} */ (document.querySelector("#tiebreakBanner")).checkVisibility(),
    };
  });
