/** The game's clocks under a fake clock: countdown, question timer, the wait before a clip, and what stops them. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, question, roundOf, screenOf, shownText, toastOf, tonesOf } from "../support/game-page.js";

const COUNTDOWN_TICK = "600@0.03";
const GO = "900@0.05";
const SKIP = "900@0.08";
const LAST_SECONDS = "1000@0.08";

/** @param {import("playwright-core").Page} page */
const timerOf = (page) =>
  page.evaluate(() => {
    const container = /** @type {HTMLElement} */ (document.querySelector("#timerContainer"));
    if (!container.checkVisibility()) return null;
    const ring = /** @type {SVGElement} */ (document.querySelector("#timerIndicatorCircle"));
    return {
      text: document.querySelector("#timerText")?.textContent,
      offset: Math.round(Number(ring.style.strokeDashoffset)),
      opacity: getComputedStyle(container).opacity,
      button: document.querySelector("#timerPlayPauseBtn")?.textContent,
    };
  });

/** @param {import("playwright-core").Page} page */
const questionOf = (page) => shownText(page, "#questionText");

test("timed: a countdown of 3, 2, 1, the question, ticks at 3, 2, 1 seconds left, and on by itself", async (t) => {
  const page = await openGame(t, { questions: [...roundOf(1, 2), ...roundOf(2, 1)], timed: true });
  await page.click("#startButton");
  assert.equal(await screenOf(page), "splash");
  assert.deepEqual(
    [await shownText(page, "#splashRoundLabel"), await shownText(page, "#splashQuestionTitle")],
    ["Round 1", "Question 1"],
  );

  const numbers = [];
  for (let second = 0; second < 3; second++) {
    numbers.push(await shownText(page, "#splashCountdownText"));
    await page.clock.runFor(1000);
  }
  assert.deepEqual(numbers, ["3", "2", "1"]);
  assert.deepEqual(await tonesOf(page), [COUNTDOWN_TICK, COUNTDOWN_TICK, COUNTDOWN_TICK, GO]);
  assert.equal(await questionOf(page), "R1 Q1");
  assert.deepEqual(await timerOf(page), { text: "30", offset: 0, opacity: "1", button: "⏸" });

  await page.clock.runFor(26_000);
  assert.equal((await timerOf(page))?.text, "4");
  assert.deepEqual(await tonesOf(page), []);
  await page.clock.runFor(3000);
  assert.deepEqual(await tonesOf(page), [LAST_SECONDS, LAST_SECONDS, LAST_SECONDS]);
  assert.deepEqual(await timerOf(page), {
    text: "1",
    offset: Math.round(282.74 * (29 / 30)),
    opacity: "1",
    button: "⏸",
  });
  await page.clock.runFor(1000);
  assert.equal(await screenOf(page), "splash", "the timer ran out, so a countdown comes first");
  assert.equal(await shownText(page, "#splashQuestionTitle"), "Question 2");

  await page.clock.runFor(3000 + 30_000);
  assert.equal(await screenOf(page), "break");
  assert.equal(await shownText(page, "#breakTitle"), "Round 1 complete");
  assert.equal(await shownText(page, "#breakMessage"), "Collect the answer sheets, then mark the round together.");
});

test("timed: the host's own steps come without a countdown, and restart the timer in full", async (t) => {
  const page = await openGame(t, { questions: roundOf(1, 3), timed: true, seconds: 12.7, countdown: 1 });
  await page.click("#startButton");
  assert.equal(await shownText(page, "#splashCountdownText"), "1");
  await page.clock.runFor(1000);
  assert.equal(await questionOf(page), "R1 Q1");
  assert.equal((await timerOf(page))?.text, "12");

  await page.clock.runFor(5000);
  await page.keyboard.press("ArrowRight");
  assert.deepEqual([await screenOf(page), await questionOf(page)], ["question", "R1 Q2"]);
  assert.equal((await timerOf(page))?.text, "12");
  await page.click("#nextButton");
  assert.deepEqual([await questionOf(page), await shownText(page, "#nextButton")], ["R1 Q3", "Finish round →"]);
  await page.clock.runFor(3000);
  await page.keyboard.press("ArrowLeft");
  assert.deepEqual([await screenOf(page), await questionOf(page)], ["question", "R1 Q2"]);
  assert.equal((await timerOf(page))?.text, "12");
  await page.click("#previousButton");
  await page.keyboard.press("ArrowLeft");
  assert.equal(await questionOf(page), "R1 Q1", "nothing before the round's first question");
  assert.ok(await page.isDisabled("#previousButton"));
});

test("the countdown pauses on a click and is skipped by a key even while paused", async (t) => {
  const page = await openGame(t, { questions: roundOf(1, 2), timed: true });
  await page.click("#startButton");
  await page.clock.runFor(1000);
  await page.click("#splashScreen");
  assert.ok(await page.evaluate(() => document.querySelector("#splashCountdownText")?.classList.contains("paused")));
  await page.clock.runFor(5000);
  assert.deepEqual([await screenOf(page), await shownText(page, "#splashCountdownText")], ["splash", "2"]);
  await page.click("#splashScreen");
  await page.clock.runFor(1000);
  assert.equal(await shownText(page, "#splashCountdownText"), "1");

  await page.keyboard.press("p");
  await tonesOf(page);
  await page.keyboard.press("ArrowRight");
  assert.deepEqual([await screenOf(page), await questionOf(page)], ["question", "R1 Q1"]);
  assert.deepEqual(await tonesOf(page), [SKIP]);
  await page.clock.runFor(10_000);
  assert.equal((await timerOf(page))?.text, "20", "the countdown's tick stopped with the skip");
});

test("the timer pauses by button and keys, and +10s lengthens it", async (t) => {
  const page = await openGame(t, { questions: roundOf(1, 2), timed: true });
  await page.click("#startButton");
  await page.keyboard.press(" ");
  assert.equal(await screenOf(page), "question");

  await page.clock.runFor(26_000);
  await page.click("#timerAddSecondsBtn");
  assert.deepEqual(await timerOf(page), {
    text: "14",
    offset: Math.round(282.74 * (16 / 30)),
    opacity: "1",
    button: "⏸",
  });

  const pauses = [
    ["click", "#timerPlayPauseBtn"],
    ["key", "p"],
    ["key", " "],
  ];
  for (const [how, what] of pauses) {
    if (how === "click") await page.click(what);
    else await page.keyboard.press(what);
    assert.equal((await timerOf(page))?.button, "▶", what);
    await page.clock.runFor(5000);
    assert.equal((await timerOf(page))?.text, "14", what);
    if (how === "click") await page.click(what);
    else await page.keyboard.press(what);
    assert.equal((await timerOf(page))?.button, "⏸", what);
  }

  await page.click("#timerAddSecondsBtn");
  assert.equal((await timerOf(page))?.offset, Math.round(282.74 * (6 / 30)));
  await page.click("#timerAddSecondsBtn");
  assert.deepEqual(await timerOf(page), { text: "34", offset: 0, opacity: "1", button: "⏸" });
  await page.clock.runFor(1000);
  assert.equal((await timerOf(page))?.offset, Math.round(282.74 * (1 / 34)), "measured against the new length");
});

test("manual: no countdown and no timer, and Space does nothing on a question", async (t) => {
  const page = await openGame(t, { questions: roundOf(1, 2) });
  await page.click("#startButton");
  assert.deepEqual([await screenOf(page), await timerOf(page)], ["question", null]);
  await page.keyboard.press(" ");
  await page.keyboard.press("p");
  await page.clock.runFor(120_000);
  assert.deepEqual([await questionOf(page), await timerOf(page)], ["R1 Q1", null]);
  await page.keyboard.press("ArrowRight");
  assert.equal(await questionOf(page), "R1 Q2");
});

test("timed clip: a wait of 3, 2, 1 over a dimmed timer, then the clip, and the timer once it ends", async (t) => {
  const clip = "assets/packs/media/kettlequarry-showcase/r03-q01-ticking-clock.wav";
  const questions = [
    question({ type: "music", question: "Which sound?", media: clip }),
    question({ type: "music", question: "No clip" }),
    question({ type: "text", question: "Not a clip", media: "media/sound.mp3" }),
    question({ type: "music", question: "Broken clip", media: "media/missing.wav" }),
  ];
  const page = await openGame(t, { questions, timed: true });
  await page.click("#startButton");
  await page.clock.runFor(3000);

  const waits = [];
  for (let second = 0; second < 3; second++) {
    waits.push([await shownText(page, "#waitMessage"), await timerOf(page)]);
    await page.clock.runFor(1000);
  }
  const dimmed = { text: "🔊", offset: 0, opacity: "0.2", button: "⏸" };
  assert.deepEqual(waits, [
    ["Wait 3", dimmed],
    ["Wait 2", dimmed],
    ["Wait 1", dimmed],
  ]);
  assert.equal(await shownText(page, "#waitMessage"), null);
  assert.deepEqual(await timerOf(page), { ...dimmed, opacity: "1" });
  assert.deepEqual(
    (await page.evaluate(() => /** @type {any} */ (window).plays)).map((/** @type {string} */ url) =>
      url.split("/").at(-1),
    ),
    ["r03-q01-ticking-clock.wav"],
  );
  await page.clock.runFor(60_000);
  assert.equal((await timerOf(page))?.text, "🔊", "the timer waits for the clip to end");

  await page.evaluate(() => document.querySelector("#audioPlayer")?.dispatchEvent(new Event("ended")));
  assert.equal((await timerOf(page))?.text, "30");

  // Without a clip that plays, the timer starts at once.
  /** @type {[string, string | null][]} */
  const withoutClips = [
    ["No clip", "⚠️ Audio File Missing: No file specified"],
    ["Not a clip", null],
    ["Broken clip", "⚠️ Audio Unavailable: missing.wav"],
  ];
  for (const [shown, hint] of withoutClips) {
    await page.keyboard.press("ArrowRight");
    // A clip fails in the browser's own time, which the fake clock doesn't hold.
    if (hint)
      await page.waitForFunction((hint) => document.querySelector("#audioHintText")?.textContent === hint, hint, {
        polling: 20,
      });
    assert.equal(await questionOf(page), shown);
    assert.equal(await shownText(page, "#audioHintText"), hint, shown);
    assert.equal((await timerOf(page))?.text, "30", shown);
    assert.equal(await shownText(page, "#waitMessage"), null, shown);
  }
  await page.click("#audioPlayPauseBtn");
  assert.equal(await toastOf(page), "Audio clip 'missing.wav' is unavailable.");
});

test("no clock outlives its screen, however fast the keys come", async (t) => {
  const clip = "assets/packs/media/kettlequarry-showcase/r03-q01-ticking-clock.wav";
  const questions = [
    ...roundOf(1, 3),
    question({ round: 2, type: "music", question: "Clip", media: clip }),
    ...roundOf(2, 2),
  ];
  const page = await openGame(t, { questions, timed: true, teams: ["Owls"] });
  const liveIntervals = () => page.evaluate(() => /** @type {any} */ (window).liveIntervals.size);

  await page.click("#startButton");
  for (const key of ["ArrowRight", " ", "ArrowRight", "ArrowRight", "ArrowLeft", "ArrowRight", "ArrowRight"]) {
    await page.keyboard.press(key);
    assert.ok((await liveIntervals()) <= 1, `after ${key} on ${await screenOf(page)}`);
  }
  assert.equal(await screenOf(page), "break");
  assert.equal(await liveIntervals(), 0);

  await page.click("#showAnswersButton");
  await page.click("#revealAllButton");
  await page.click("#continueButton");
  await page.fill(".score-row-input", "2");
  await page.click("#saveScoresButton");
  assert.equal(await screenOf(page), "splash");
  await page.clock.runFor(3000 + 1500);
  assert.equal(await shownText(page, "#waitMessage"), "Wait 2");
  assert.equal(await liveIntervals(), 1);

  await page.keyboard.press("ArrowRight");
  await page.clock.runFor(5000);
  assert.deepEqual(
    await page.evaluate(() => /** @type {any} */ (window).plays),
    [],
    "the wait ended with its question",
  );
  assert.equal(await shownText(page, "#waitMessage"), null);
  assert.equal(await liveIntervals(), 1);

  await page.click("#returnToStartButton");
  await page.click("#confirmationModalConfirmBtn");
  assert.equal(await screenOf(page), "home");
  assert.equal(await liveIntervals(), 0);
});
