/** The host's hands: keys and clicks on the answers screen and elsewhere, and that the keys keep working after clicks. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, question, roundOf, screenOf, shownText } from "../support/game-page.js";

/** @typedef {import("playwright-core").Page} Page */

/**
 * The answers list as the room sees it: each answer, or "…" while covered; and which buttons show, top row first.
 * @param {Page} page
 */
const answersOf = (page) =>
  page.evaluate(() => {
    /** @param {string} selector */
    const shown = (selector) => /** @type {HTMLElement} */ (document.querySelector(selector)).checkVisibility();
    const buttons = (/** @type {string} */ row) =>
      [`#revealNextButton${row}`, `#continueButton${row}`, `#revealAllButton${row}`]
        .filter(shown)
        .map((selector) => document.querySelector(selector)?.textContent?.trim())
        .join(" | ");
    return {
      answers: [...document.querySelectorAll("#answersList .answer-row-value")].map((value) =>
        value.classList.contains("hidden-answer") ? "…" : value.textContent,
      ),
      top: buttons("Top"),
      bottom: buttons(""),
    };
  });

/**
 * Whether anything is drawn on the fireworks canvas.
 * @param {Page} page
 */
const skyIsLit = (page) =>
  page.$eval("#fireworksCanvas", (canvas) => {
    const sky = /** @type {HTMLCanvasElement} */ (canvas);
    const pixels = sky.getContext("2d")?.getImageData(0, 0, sky.width, sky.height).data ?? [];
    return pixels.some((value, index) => index % 4 === 3 && value > 0);
  });

/** @param {Page} page */
async function toAnswers(page) {
  if ((await screenOf(page)) === "welcome") await page.click("#startButton");
  while ((await screenOf(page)) !== "break") await page.keyboard.press("ArrowRight");
  assert.equal(await page.keyboard.press("ArrowRight"), undefined);
  assert.equal(await screenOf(page), "break", "Right Arrow does nothing on the break");
  await page.click("#showAnswersButton");
}

test("answers are uncovered one by one by key, button or click, and then the game goes on", async (t) => {
  const mc = question({
    type: "mc",
    question: "Capital?",
    answer: "B",
    options: { A: "Rome", B: "Paris", C: "", D: "Oslo" },
  });
  const emptyOption = question({
    type: "mc",
    question: "Empty?",
    answer: "C",
    options: { A: "x", B: "y", C: "", D: "z" },
  });
  const page = await openGame(t, { questions: [mc, emptyOption, question({ answer: "<i>42</i>" }), ...roundOf(2, 5)] });
  await toAnswers(page);
  const REVEAL = "Reveal Next Answer (Space) →";
  assert.deepEqual(await answersOf(page), { answers: ["…", "…", "…"], top: "", bottom: `${REVEAL} | Reveal All` });

  await page.keyboard.press(" ");
  await page.click("#revealNextButton");
  await page.keyboard.press(" ");
  assert.deepEqual(await answersOf(page), {
    answers: ["B — Paris", "C", "<i>42</i>"],
    top: "",
    bottom: "Continue to Round 2 → | Reveal All",
  });
  await page.keyboard.press(" ");
  assert.deepEqual([await screenOf(page), await shownText(page, "#questionText")], ["question", "R2 Q1"]);

  // A longer round repeats the buttons above the list, and a click on a row uncovers it.
  await toAnswers(page);
  assert.deepEqual((await answersOf(page)).top, `${REVEAL} | Reveal All`);
  for (const row of [4, 0, 1, 2]) await page.click(`#answersList > li >> nth=${row}`);
  assert.deepEqual(await answersOf(page), {
    answers: ["A", "A", "A", "…", "A"],
    top: `${REVEAL} | Reveal All`,
    bottom: `${REVEAL} | Reveal All`,
  });
  assert.deepEqual(
    await page.$$eval("#answersList > li", (rows) => rows.map((row) => row.classList.contains("just-revealed"))),
    [false, false, true, false, false],
  );
  await page.click("#answersList .hidden-answer");
  assert.deepEqual(await answersOf(page), {
    answers: ["A", "A", "A", "A", "A"],
    top: "See scoring guide → | Reveal All",
    bottom: "See scoring guide → | Reveal All",
  });

  // In review every round shows uncovered, and the way on leads back to the final screen. The fireworks stop on the
  // way out, and start afresh on the way back.
  await page.keyboard.press("ArrowRight");
  assert.equal(await screenOf(page), "final");
  await page.clock.runFor(2000);
  assert.ok(await skyIsLit(page), "fireworks over the final screen");
  await page.click("#reviewAnswersButton2");
  await page.clock.runFor(2000);
  assert.equal(await skyIsLit(page), false, "no fireworks over the answers");
  assert.deepEqual(await answersOf(page), {
    answers: ["B — Paris", "C", "<i>42</i>"],
    top: "",
    bottom: "Return to scores | Reveal All",
  });
  await page.click('#reviewControls [data-review-round="1"]');
  assert.deepEqual(
    await page.$$eval("#reviewControls button", (buttons) =>
      buttons.map((button) => button.getAttribute("aria-pressed")),
    ),
    ["false", "true"],
  );
  assert.deepEqual((await answersOf(page)).top, "Return to scores | Reveal All");
  await page.keyboard.press(" ");
  assert.equal(await screenOf(page), "final");
  await page.clock.runFor(2000);
  assert.ok(await skyIsLit(page));
});

test("the keys keep working after a click on any button and after score entry", async (t) => {
  const page = await openGame(t, { questions: [...roundOf(1, 3), ...roundOf(2, 3)], teams: ["Owls"], timed: true });
  await page.click("#startButton");
  await page.click("#splashScreen");
  await page.keyboard.press(" ");
  assert.equal(await shownText(page, "#questionText"), "R1 Q1");

  await page.click("#timerPlayPauseBtn");
  await page.keyboard.press(" ");
  assert.equal(await shownText(page, "#timerPlayPauseBtn"), "⏸", "Space pressed the timer once, not the button again");
  await page.click("#timerAddSecondsBtn");
  for (const [opener, closer] of [
    ["#helpButton", "#closeHelpModal"],
    ["#aboutButton", "#closeAboutBtn"],
  ]) {
    await page.click(opener);
    await page.clock.runFor(300);
    await page.click(closer);
    await page.clock.runFor(300);
  }
  await page.click("#nextButton");
  await page.keyboard.press("ArrowRight");
  assert.equal(await shownText(page, "#questionText"), "R1 Q3");
  await page.click("#previousButton");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await page.click("#showAnswersButton");
  await page.click("#revealNextButton");
  await page.keyboard.press(" ");
  assert.deepEqual(
    await page.$$eval("#answersList .answer-row-value", (all) =>
      all.map((value) => value.classList.contains("hidden-answer")),
    ),
    [false, false, true],
  );
  await page.click("#revealAllButton");
  await page.keyboard.press(" ");
  assert.equal(await screenOf(page), "scoreEntry");

  await page.keyboard.type("2");
  assert.equal(await page.inputValue(".score-row-input"), "2");
  await page.keyboard.press("f");
  assert.ok(await page.evaluate(() => document.body.classList.contains("fullscreen")), "F acts in a number field");
  await page.keyboard.press("Enter");
  await page.click("#saveScoresButton");
  assert.equal(await screenOf(page), "splash");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  assert.equal(await shownText(page, "#questionText"), "R2 Q2");
  await page.keyboard.press("F");
  assert.equal(await page.evaluate(() => document.body.classList.contains("fullscreen")), false);
});

test("F types in a text field, switches the layout elsewhere, and Escape always closes help", async (t) => {
  const page = await openGame(t, { questions: roundOf(1, 1) });
  await page.click("#backToSetupButton");
  await page.click("#teamNameInput");
  await page.keyboard.type("Fab");
  assert.equal(await page.inputValue("#teamNameInput"), "Fab");
  // In manual progression the seconds can't be clicked, but they can be reached.
  await page.focus("#timerSecondsInput");
  await page.keyboard.press("f");
  assert.deepEqual(
    [await page.evaluate(() => document.body.classList.contains("fullscreen")), await page.isVisible(".topbar")],
    [true, false],
  );
  await page.keyboard.press("Shift+F");
  assert.deepEqual(
    [await page.isVisible(".topbar"), await shownText(page, "#fullscreenButton")],
    [true, "⛶ Full screen"],
  );

  await page.click("#helpButton");
  await page.clock.runFor(100);
  await page.focus("#teamNameInput");
  await page.keyboard.press("Escape");
  await page.clock.runFor(500);
  assert.equal(await page.isVisible("#helpOverlay"), false);
});
