/** Every question fits its screen, and every quiz screen in each theme is there to be seen, in the real window. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { launchApp, pause } from "../support/app.js";
import { waitForWindow, xdotool } from "../support/desktop.js";
import { chooseSettings, launchQuiz, onToBreak, openPack, storePack } from "../support/game.js";
import { pressKeys, typeInto } from "../support/keyboard.js";
import { LONG_OPTIONS, LONG_QUESTION, questionOverflow, WINDOW_SIZES } from "../support/question-room.js";
import { look, screenOf, textOf, untilScreen } from "../support/screens.js";

/** @typedef {import("../support/app.js").App} App */

/**
 * Plays the active pack from its welcome screen to the end, measuring each question.
 * @param {App} app
 * @returns {Promise<string[]>} What did not fit, by question.
 */
async function measureEveryQuestion(app) {
  await app.click("#startButton");
  /** @type {string[]} */
  const faults = [];
  for (let step = 0; step < 500; step++) {
    const screen = await app.ask(() => document.body.dataset.activeScreen);
    if (screen === "final") return faults;
    if (screen === "question") {
      const { outside } = await app.ask(questionOverflow);
      if (outside.length > 0) faults.push(`${await textOf(app, "#questionText")}: ${outside}`);
      await pressKeys(app, "ArrowRight");
    } else if (screen === "break") await app.click("#showAnswersButton");
    else if (screen === "answers") {
      await app.click("#revealAllButton");
      await app.click("#continueButton");
    } else throw new Error(`Stopped on ${screen}`);
  }
  return [...faults, "No end"];
}

test("every built-in question, and the longest a pack may hold, fits above the footer in three window sizes", async (t) => {
  const app = await launchApp(t);
  await storePack(
    app,
    "long",
    [
      { round: 1, type: "mc", question: LONG_QUESTION, answer: "A", options: LONG_OPTIONS, media: "" },
      { round: 1, type: "image", question: LONG_QUESTION, answer: "B", media: "media/moon.png" },
      { round: 1, type: "music", category: "Music", question: LONG_QUESTION, answer: "C", media: "media/gone.wav" },
    ],
    { "moon.png": "assets/packs/media/kettlequarry-showcase/r02-q04-full-moon.png" },
    "The Longest Night",
  );
  const mainWindow = await waitForWindow("KettleQuarry Trivia Host");
  for (const { width, height } of WINDOW_SIZES) {
    await xdotool("windowsize", "--sync", mainWindow, String(width), String(height));
    await pause(300);
    if ((await screenOf(app)) !== "home") await app.click("#returnToStartButton");
    await untilScreen(app, "home");
    for (const packId of ["default", "music", "abc", "long"]) {
      await openPack(app, packId);
      await launchQuiz(app);
      assert.deepEqual(await measureEveryQuestion(app), [], `${packId} at ${width}×${height}`);
      await app.click("#restartButton2");
      await untilScreen(app, "home");
    }
    await openPack(app, "long");
    await launchQuiz(app);
    await app.click("#startButton");
    for (const type of ["mc", "image", "music"]) {
      await look(app, `game-long-${type}-${width}x${height}`);
      await pressKeys(app, "ArrowRight");
    }
  }
});

const THEMES = ["kettlequarry-classic", "classroom", "kids-party", "neon-stage", "disco", "corporate"];

/**
 * Stores a small pack with a question of every type, and a round long enough to repeat the answers' buttons on top.
 * @param {App} app
 */
async function storeTourPack(app) {
  const round = (/** @type {number} */ number, /** @type {number} */ count) =>
    Array.from({ length: count }, (_, index) => ({
      round: number,
      type: "text",
      category: "History",
      question: `In which year did event number ${index + 1} of round ${number} happen?`,
      answer: String(1900 + index),
      media: "",
    }));
  await storePack(
    app,
    "tour",
    [
      {
        round: 1,
        type: "text",
        category: "World Geography",
        question: "Which river flows through Vienna, Budapest and Belgrade?",
        answer: "The Danube",
        media: "",
      },
      {
        round: 1,
        type: "image",
        category: "Art & Design",
        question: "Which country has this outline?",
        answer: "Italy",
        media: "media/outline.png",
      },
      {
        round: 1,
        type: "music",
        category: "Music",
        question: "Which instrument is this?",
        answer: "Piano",
        media: "media/piano.wav",
      },
      {
        round: 1,
        type: "mc",
        category: "Science",
        question: "Which planet is known as the Red Planet?",
        answer: "B",
        options: { A: "Venus", B: "Mars", C: "Jupiter", D: "Mercury" },
        media: "",
      },
      ...round(2, 5),
    ],
    {
      "outline.png": "assets/packs/media/kettlequarry-showcase/r02-q01-italy-outline.png",
      "piano.wav": "assets/packs/media/family-fun/r03-q02-piano.wav",
    },
    "Theme Tour",
  );
}

for (const theme of THEMES) {
  test(`every quiz screen and question type in ${theme}, to be looked at`, async (t) => {
    const app = await launchApp(t);
    await storeTourPack(app);
    const shot = (/** @type {string} */ name) => look(app, `theme-${theme}-${name}`);
    await openPack(app, "tour");
    for (const team of ["Owls", "Bats", "Foxes", "Newts"]) {
      await typeInto(app, "#teamNameInput", team);
      await pressKeys(app, "Enter");
    }
    await chooseSettings(app, { timed: true, seconds: 30, countdown: 10, theme });
    assert.equal(await app.run(() => document.body.dataset.theme), theme);
    await shot("01-setup");
    await app.click("#helpButton");
    await shot("02-help");
    await pressKeys(app, "Escape");
    await pause(300);

    await launchQuiz(app);
    await shot("03-welcome");
    await app.click("#startButton");
    await pause(2200);
    await shot("04-splash");
    await pressKeys(app, "ArrowRight");
    await pause(2200);
    await shot("05-text");
    await pressKeys(app, "ArrowRight");
    await shot("06-image");
    await pressKeys(app, "ArrowRight");
    await shot("07-clip-wait");
    await app.untilWithin(
      10_000,
      () => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).currentTime > 2,
    );
    await shot("08-clip-playing");
    await pressKeys(app, "ArrowRight");
    await shot("09-choices");
    await pressKeys(app, "ArrowRight");
    await shot("10-break");
    await app.click("#showAnswersButton");
    await pressKeys(app, "Space", "Space", "Space");
    await shot("11-answers");
    await app.click("#revealAllButton");
    await app.click("#continueButton");
    for (const [index, score] of ["4", "3", "9", "1"].entries()) {
      await typeInto(app, `.score-row:nth-child(${index + 1}) .score-row-input`, score);
    }
    await app.click("#saveScoresButton");
    await shot("12-scores");
    await typeInto(app, ".score-row:nth-child(3) .score-row-input", "\uE003\uE0032");
    await app.click("#saveScoresButton");

    await pressKeys(app, "ArrowRight");
    await onToBreak(app);
    await app.click("#showAnswersButton");
    await pressKeys(app, "Space", "Space");
    await shot("13-long-answers");
    await app.click("#revealAllButton");
    await app.click("#continueButton");
    for (const [index, score] of ["5", "3", "3", "0"].entries()) {
      await typeInto(app, `.score-row:nth-child(${index + 1}) .score-row-input`, score);
    }
    await app.click("#saveScoresButton");
    await untilScreen(app, "final");
    await pause(1200);
    await shot("14-podium");

    await app.click("#playAgainButton");
    await app.click("#removeAllTeamsButton");
    await chooseSettings(app, { timed: false, theme });
    await launchQuiz(app);
    await app.click("#startButton");
    for (let round = 0; round < 2; round++) {
      await onToBreak(app);
      await app.click("#showAnswersButton");
      await app.click("#revealAllButton");
      await app.click("#continueButton");
    }
    await untilScreen(app, "final");
    await shot("15-scoring-guide");
  });
}
