/** Every question is wholly legible above the footer, in the sizes of the usual screens and projectors. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, question, screenOf } from "../support/game-page.js";
import { LONG_OPTIONS, LONG_QUESTION, questionOverflow, WINDOW_SIZES } from "../support/question-room.js";

const LONG_QUESTIONS = [
  question({ type: "mc", question: LONG_QUESTION, answer: "A", options: LONG_OPTIONS }),
  question({
    type: "image",
    question: LONG_QUESTION,
    media: "assets/packs/media/kettlequarry-showcase/r02-q04-full-moon.png",
  }),
  question({ type: "music", category: "Music", question: LONG_QUESTION, media: "assets/missing.wav" }),
  question({ type: "text", category: "Science", question: "Short?" }),
];

/** @param {import("playwright-core").Page} page */
const overflowOf = (page) => page.evaluate(questionOverflow);

/** @param {import("playwright-core").Page} page */
async function eachQuestion(page, /** @type {(text: string) => Promise<void>} */ check) {
  await page.click("#startButton");
  for (let step = 0; step < 500; step++) {
    const screen = await screenOf(page);
    if (screen === "final") return;
    if (screen === "question") await check((await page.textContent("#questionText")) ?? "");
    if (screen === "question") await page.keyboard.press("ArrowRight");
    else if (screen === "break") await page.click("#showAnswersButton");
    else if (screen === "answers") {
      await page.click("#revealAllButton");
      await page.click("#continueButton");
    }
  }
  throw new Error("The pack had no end");
}

/**
 * @param {import("node:test").TestContext} t
 * @param {{ width: number, height: number }} viewport
 */
async function checkEveryQuestion(t, viewport) {
  const size = `${viewport.width}×${viewport.height}`;
  for (const packId of ["default", "music", "abc"]) {
    const page = await openGame(t, { packId, viewport, fakeClock: false });
    let count = 0;
    await eachQuestion(page, async (text) => {
      const { outside, scale } = await overflowOf(page);
      assert.deepEqual(outside, [], `${size} ${packId}: ${text}`);
      assert.ok(scale > 0.4, `${size} ${packId}: ${text} is scaled to ${scale}`);
      count++;
    });
    assert.equal(count, 50, packId);
  }

  const page = await openGame(t, { questions: LONG_QUESTIONS, viewport, fakeClock: false });
  /** @type {number[]} */
  const scales = [];
  await eachQuestion(page, async (text) => {
    const { outside, scale } = await overflowOf(page);
    assert.deepEqual(outside, [], `${size}: ${text}`);
    scales.push(scale);
  });
  assert.equal(scales.at(-1), 1, `${size}: a question that fits keeps its size`);
}

test("every built-in question, and the longest a pack may hold, is wholly visible above the footer", async (t) => {
  await Promise.all(WINDOW_SIZES.map((viewport) => checkEveryQuestion(t, viewport)));
});
