/** A quiz evening in the real window: the clips really play, the sheets print, and every screen is there to be seen. */
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { launchApp } from "../support/app.js";
import { waitForWindow, xdotool } from "../support/desktop.js";
import { pressKeys, typeInto } from "../support/keyboard.js";
import { LONG_OPTIONS, LONG_QUESTION, questionOverflow, WINDOW_SIZES } from "../support/question-room.js";

/** @typedef {import("../support/app.js").App} App */

/** @param {number} milliseconds */
const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

/**
 * Runs a function that changes nothing in the page. Now and then the driver fails to read back an answer while the page
 * is busy, and asking again gets it.
 * @template Answer
 * @param {App} app
 * @param {(...args: any[]) => Answer} fn
 * @param {...unknown} args
 * @returns {Promise<Awaited<Answer>>}
 */
async function askAgain(app, fn, ...args) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await app.run(fn, ...args);
    } catch (failure) {
      if (attempt === 3 || !/Could not parse script result/.test(String(failure))) throw failure;
    }
  }
}

/**
 * Asks the page until the function answers something truthy, and answers that.
 * @template Answer
 * @param {App} app
 * @param {(...args: any[]) => Answer} fn
 * @param {unknown[]} [args]
 * @param {string} [what]
 * @returns {Promise<Answer>}
 */
async function waitFor(app, fn, args = [], what = String(fn), timeout = 20_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const answer = await askAgain(app, fn, ...args);
    if (answer) return answer;
    if (Date.now() > deadline) throw new Error(`Waited in vain for ${what}`);
    await pause(50);
  }
}

/**
 * A screenshot once transitions and pictures have settled.
 * @param {App} app
 * @param {string} name
 */
async function look(app, name) {
  await pause(700);
  await app.screenshot(name);
}

/** @param {App} app */
const screenOf = (app) => askAgain(app, () => document.body.dataset.activeScreen);

/**
 * @param {App} app
 * @param {string} screen
 */
const waitForScreen = (app, screen) =>
  waitFor(app, (name) => document.body.dataset.activeScreen === name, [screen], `the ${screen} screen`);

/**
 * @param {App} app
 * @param {string} selector
 */
const textOf = (app, selector) =>
  askAgain(app, (selector) => document.querySelector(selector)?.textContent?.trim(), selector);

/**
 * The question screen's clip as the media element has it.
 * @param {App} app
 */
const clipOf = (app) =>
  askAgain(app, () => {
    const player = /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer"));
    return {
      playing: !player.paused && !player.ended,
      time: player.currentTime,
      length: player.duration,
      shownLength: document.querySelector("#audioDuration")?.textContent,
      shownTime: document.querySelector("#audioCurrentTime")?.textContent,
      reached: document.querySelectorAll(".qs-wave-bar--active").length,
    };
  });

/**
 * Opens the setup screen of a pack from its card.
 * @param {App} app
 * @param {string} packId
 */
async function openPack(app, packId) {
  const card = `.poster-card[data-pack-id="${packId}"] [data-action="play"]`;
  await waitFor(app, (selector) => document.querySelector(selector), [card], `the card of ${packId}`);
  // Home draws its cards again when it is entered, and the answer of storage may come just after the first drawing.
  await app.click(card).catch(async () => {
    await pause(500);
    await app.click(card);
  });
  await waitFor(app, (id) => localStorage.getItem("triviaNight.activePackId") === id, [packId]);
}

/**
 * Chooses the game settings as the host would on the setup screen.
 * @param {App} app
 * @param {{ timed?: boolean, seconds?: number, countdown?: number, theme?: string }} settings
 */
async function chooseSettings(app, { timed = false, seconds = 30, countdown = 3, theme = "auto" }) {
  await app.click(`.toggle-btn:has(input[value="${timed ? "timer" : "manual"}"])`);
  await app.run(
    (seconds, countdown, theme) => {
      const set = (/** @type {string} */ selector, /** @type {string} */ value) => {
        const field = /** @type {HTMLInputElement} */ (document.querySelector(selector));
        field.value = value;
        field.dispatchEvent(new Event("change", { bubbles: true }));
      };
      set("#timerSecondsInput", String(seconds));
      set("#splashSecondsInput", String(countdown));
      set("#themeSelect", theme);
    },
    seconds,
    countdown,
    theme,
  );
}

/**
 * The host's Next until the round's break.
 * @param {App} app
 */
async function onToBreak(app) {
  for (let step = 0; step < 100; step++) {
    const screen = await screenOf(app);
    if (screen === "break") return;
    await pressKeys(app, "ArrowRight");
  }
  throw new Error("The round had no end");
}

/**
 * From the break through the answers and the scores, one for each team in order.
 * @param {App} app
 * @param {number[]} scores
 */
async function markRound(app, scores) {
  await app.click("#showAnswersButton");
  await waitForScreen(app, "answers");
  await pressKeys(app, "Space", "Space");
  await app.click("#revealAllButton");
  await pressKeys(app, "Space");
  await waitForScreen(app, "scoreEntry");
  for (const [index, score] of scores.entries()) {
    await typeInto(app, `.score-row:nth-child(${index + 1}) .score-row-input`, String(score));
  }
  await app.click("#saveScoresButton");
}

test("the showcase is played with teams from its card to a tied podium, its first clip heard on the timer", async (t) => {
  const app = await launchApp(t);
  await openPack(app, "default");
  for (const team of ["Owls", "Bats", `<Foxes & "Co">`]) {
    await typeInto(app, "#teamNameInput", team);
    await pressKeys(app, "Enter");
  }
  assert.equal(await textOf(app, "#teamCountNote"), "3 players registered");
  await chooseSettings(app, { timed: true, seconds: 5, countdown: 1 });
  await look(app, "game-setup");

  await app.click("#runQuizButton");
  await waitForScreen(app, "welcome");
  await app.click("#startButton");
  await waitForScreen(app, "splash");
  await waitForScreen(app, "question");

  const scores = [
    [8, 7, 5],
    [7, 8, 5],
    [6, 5, 5],
    [5, 6, 5],
    [4, 4, 5],
  ];
  for (const [round, roundScores] of scores.entries()) {
    if (round === 2) {
      // The clip of the round's first question plays by itself after the wait, and the timer follows it.
      await waitFor(app, () => document.querySelector("#waitMessage")?.textContent === "Wait 3");
      await waitFor(
        app,
        () => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).currentTime > 0.3,
      );
      const first = await clipOf(app);
      await pause(1000);
      const later = await clipOf(app);
      assert.ok(first.playing && later.playing, "the clip plays");
      assert.ok(later.time - first.time > 0.5, `the clip moves on: ${first.time} → ${later.time}`);
      assert.ok(Math.abs(first.length - 9) < 0.1, `the clip is 9 s long: ${first.length}`);
      assert.equal(first.shownLength, "0:09");
      assert.ok(later.reached > first.reached, "the waveform follows the clip");
      await app.screenshot("game-clip-playing");
      assert.equal(await app.run(() => document.querySelector("#timerContainer")?.checkVisibility()), true);

      await waitFor(app, () => document.querySelector("#timerText")?.textContent === "5", [], "the timer", 15_000);
      assert.equal((await clipOf(app)).playing, false);
      await waitForScreen(app, "splash");
      assert.equal(await textOf(app, "#splashQuestionTitle"), "Question 2");
    }
    await onToBreak(app);
    await markRound(app, roundScores);
  }

  await waitForScreen(app, "final");
  const board = await app.run(() => ({
    middle: [...document.querySelectorAll(".rank-1 .tied-name")].map((name) => name.textContent),
    right: document.querySelector("#leaderboardList .rank-3 .tied-name")?.textContent,
    banner: document.querySelector("#tiebreakBanner")?.checkVisibility(),
  }));
  assert.deepEqual(board, { middle: ["Owls", "Bats", "Owls", "Bats"], right: `<Foxes & "Co">`, banner: true });
  await look(app, "game-final-tie");

  // With the evening over, the desktop application asks nothing on the way home.
  await app.click("#restartButton");
  await waitForScreen(app, "home");
});

/**
 * An MPEG-1 Layer III stream of silent mono frames at 128 kbit/s and 44.1 kHz: each frame is its header and nothing
 * but zeros, which a decoder reads as a granule with no sound in it.
 * @param {number} seconds
 */
function silentMp3(seconds) {
  const FRAME_BYTES = 417;
  const SAMPLES_PER_FRAME = 1152;
  const frames = Math.ceil((seconds * 44_100) / SAMPLES_PER_FRAME);
  const bytes = new Uint8Array(frames * FRAME_BYTES);
  for (let frame = 0; frame < frames; frame++) bytes.set([0xff, 0xfb, 0x90, 0xc0], frame * FRAME_BYTES);
  return [...bytes];
}

/**
 * Stores a pack made in the editor's way, with the picked files given as bytes by name; any other media name a file
 * that is then taken away.
 * @param {App} app
 * @param {string} packId
 * @param {Record<string, unknown>[]} questions
 * @param {Record<string, number[] | string>} files Bytes, or the address of a built-in file to copy.
 */
async function storePack(app, packId, questions, files, name = "Stored Clips") {
  await app.run(
    async (packId, questions, files, name) => {
      const picked = await Promise.all(
        Object.entries(files).map(async ([name, content]) => {
          const bytes =
            typeof content === "string" ? await (await fetch(content)).arrayBuffer() : new Uint8Array(content);
          return [name, new File([bytes], name)];
        }),
      );
      const filesByName = Object.fromEntries(picked);
      const nameOf = (/** @type {Record<string, unknown>} */ question) => String(question.media).replace("media/", "");
      const withFiles = questions.map((/** @type {Record<string, unknown>} */ question) =>
        question.media
          ? { ...question, _tempFile: filesByName[nameOf(question)] ?? new File(["soon gone"], nameOf(question)) }
          : question,
      );
      await window.quizStorage.saveQuiz(packId, { name, questions: withFiles });
      for (const question of questions) {
        const name = nameOf(question);
        if (question.media && !(name in files))
          await window.NativeBridge?.fs.remove(`quizzes/${packId}/media/${name}`, { baseDir: "appLocalData" });
      }
      window.HomeService?.renderHomeLibrary();
    },
    packId,
    questions,
    files,
    name,
  );
}

test("stored clips, WAV and MP3, play and show their length, and a missing or corrupt file names itself", async (t) => {
  const app = await launchApp(t);
  const questions = [
    { round: 1, type: "music", question: "The WAV", answer: "a", media: "media/piano.wav" },
    { round: 1, type: "music", question: "The MP3", answer: "b", media: "media/sea shanty.mp3" },
    { round: 1, type: "music", question: "A corrupt clip", answer: "c", media: "media/broken.mp3" },
    { round: 1, type: "music", question: "A missing clip", answer: "d", media: "media/gone.wav" },
    { round: 1, type: "image", question: "A corrupt picture", answer: "e", media: "media/broken.png" },
    { round: 1, type: "image", question: "A missing picture", answer: "f", media: "media/gone.png" },
  ];
  await storePack(app, "stored-clips", questions, {
    "piano.wav": "assets/packs/media/family-fun/r03-q02-piano.wav",
    "sea shanty.mp3": silentMp3(3.5),
    "broken.mp3": [...Buffer.from("This is no clip at all.")],
    "broken.png": [...Buffer.from("Nor is this a picture.")],
  });
  await openPack(app, "stored-clips");
  await app.click("#runQuizButton");
  await app.click("#startButton");
  await waitForScreen(app, "question");

  /** @type {[string, number, string][]} */
  const clips = [
    ["The WAV", 10.52, "0:10"],
    ["The MP3", 3.5, "0:03"],
  ];
  for (const [shown, length, shownLength] of clips) {
    assert.equal(await textOf(app, "#questionText"), shown);
    await waitFor(app, () => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).duration > 0);
    await app.click("#audioPlayPauseBtn");
    await waitFor(
      app,
      () => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).currentTime > 0.2,
    );
    const first = await clipOf(app);
    await pause(700);
    const later = await clipOf(app);
    assert.ok(later.playing && later.time - first.time > 0.3, `${shown} plays: ${first.time} → ${later.time}`);
    assert.ok(Math.abs(first.length - length) < 0.1, `${shown} is ${length} s long: ${first.length}`);
    assert.equal(first.shownLength, shownLength, shown);
    assert.ok(later.reached > 0, `${shown}: the waveform follows`);
    await look(app, `game-stored-${shown === "The WAV" ? "wav" : "mp3"}`);
    await pressKeys(app, "ArrowRight");
  }

  const notices = [
    ["A corrupt clip", "#audioHintText", "⚠️ Audio Unavailable: broken.mp3"],
    ["A missing clip", "#audioHintText", "⚠️ Audio Unavailable: gone.wav"],
    ["A corrupt picture", ".qs-media-notice", "🖼️Image Unavailablebroken.png"],
    ["A missing picture", ".qs-media-notice", "🖼️Image Unavailablegone.png"],
  ];
  for (const [shown, selector, notice] of notices) {
    assert.equal(await textOf(app, "#questionText"), shown);
    await waitFor(
      app,
      (selector) => document.querySelector(selector)?.textContent?.includes("Unavailable"),
      [selector],
      shown,
    );
    assert.equal((await textOf(app, selector))?.replace(/\s+/g, ""), notice.replace(/\s+/g, ""), shown);
    await look(app, `game-notice-${shown.replaceAll(" ", "-").toLowerCase()}`);
    await pressKeys(app, "ArrowRight");
  }
  await waitForScreen(app, "break");
});

test("a clip that arrives late never plays over the next question", async (t) => {
  const app = await launchApp(t);
  const questions = [
    { round: 1, type: "music", question: "Late, by hand", answer: "a", media: "media/late.wav" },
    { round: 1, type: "text", question: "After it", answer: "b", media: "" },
    { round: 2, type: "music", question: "Late, on the timer", answer: "c", media: "media/late.wav" },
    { round: 2, type: "text", question: "After that", answer: "d", media: "" },
  ];
  await storePack(app, "late-clips", questions, { "late.wav": "assets/packs/media/family-fun/r03-q02-piano.wav" });
  await app.run(() => {
    const { fetch } = window;
    window.fetch = async (...args) => {
      const answer = await fetch(...args);
      if (String(args[0]).includes("late.wav")) await new Promise((resolve) => setTimeout(resolve, 5000));
      return answer;
    };
    const page = /** @type {any} */ (window);
    page.heard = [];
    document.querySelector("#audioPlayer")?.addEventListener("playing", () => {
      page.heard.push(document.querySelector("#questionText")?.textContent);
    });
  });
  await openPack(app, "late-clips");
  await chooseSettings(app, { timed: true, seconds: 30, countdown: 1 });
  await app.click("#runQuizButton");
  await app.click("#startButton");
  await waitForScreen(app, "question");
  await app.click("#audioPlayPauseBtn");
  await pressKeys(app, "ArrowRight");
  assert.equal(await textOf(app, "#questionText"), "After it");
  await pause(6000);
  await pressKeys(app, "ArrowRight");
  await markRoundWithoutTeams(app);

  await waitFor(app, () => document.querySelector("#waitMessage")?.textContent === "Wait 1", [], "the wait", 10_000);
  await pause(1200);
  await pressKeys(app, "ArrowRight");
  assert.equal(await textOf(app, "#questionText"), "After that");
  await pause(5000);
  assert.deepEqual(await app.run(() => /** @type {any} */ (window).heard), []);
  assert.equal((await clipOf(app)).playing, false);
  const timeLeft = Number(await textOf(app, "#timerText"));
  assert.ok(timeLeft > 20 && timeLeft <= 25, `the timer of the question that followed runs on: ${timeLeft}`);
});

/** @param {App} app */
async function markRoundWithoutTeams(app) {
  await waitForScreen(app, "break");
  await app.click("#showAnswersButton");
  await app.click("#revealAllButton");
  await app.click("#continueButton");
}

test("sheets for rounds of 10, 0, 12 and 30 questions print as three A4 pages within 15 mm margins", async (t) => {
  const app = await launchApp(t);
  const counts = [10, 0, 12, 30];
  const questions = counts.flatMap((count, round) =>
    Array.from({ length: count }, (_, index) => ({
      round: round + 1,
      type: "text",
      question: `Q${index + 1}`,
      answer: "a",
      media: "",
    })),
  );
  await storePack(app, "sheets", questions, {}, "Pub Night & <Friends>");
  await openPack(app, "sheets");
  await app.click("#printSheetsButton");
  await waitFor(app, async () => (await window.NativeBridge?.windows.list())?.includes("print-preview"));
  await pause(1500);
  await app.click("#printSheetsButton");
  await pause(500);
  assert.deepEqual(await app.run(() => window.NativeBridge?.windows.list()), ["main", "print-preview"]);
  await app.run(() => window.NativeBridge?.invoke("print_pdf"));

  const printed = path.join(app.profile.env.KQ_TEST_PRINT_FOLDER, "print-1.pdf");
  for (let waited = 0; !existsSync(printed) && waited < 15_000; waited += 100) await pause(100);
  await pause(500);
  const info = execFileSync("pdfinfo", [printed], { encoding: "utf8" });
  assert.match(info, /Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)/);
  assert.equal(Number(info.match(/Pages:\s+(\d+)/)?.[1]), 3);

  // The pages as pictures, to be looked at.
  execFileSync("pdftoppm", [
    "-png",
    "-r",
    "60",
    printed,
    new URL("../../build/screenshots/game-sheet", import.meta.url).pathname,
  ]);

  const MARGIN = (15 / 25.4) * 72;
  const pages = execFileSync("pdftotext", ["-bbox-layout", printed, "-"], { encoding: "utf8" })
    .split("<page ")
    .slice(1);
  const sheets = pages.map((page) => {
    const words = [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</g)];
    const edges = words.map(([, ...numbers]) => numbers.slice(0, 4).map(Number));
    const within = edges.every(
      ([left, top, right, bottom]) =>
        left >= MARGIN - 1 && top >= MARGIN - 1 && right <= 595 - MARGIN + 1 && bottom <= 842 - MARGIN + 1,
    );
    // Letter spacing breaks words apart, so the page is read without its spaces.
    const text = words
      .map((word) => word[5])
      .join("")
      .toUpperCase();
    return {
      round: text.match(/ROUND(\d)OF4/)?.[1],
      tables: [...text.matchAll(/\(Q(\d+)-Q(\d+)\)/g)].map((match) => `${match[1]}-${match[2]}`),
      within,
      footer: text.includes("PLEASESUBMITTHISANSWERSHEET"),
    };
  });
  assert.deepEqual(sheets, [
    { round: "1", tables: ["1-10"], within: true, footer: true },
    { round: "3", tables: ["1-6", "7-12"], within: true, footer: true },
    { round: "4", tables: ["1-15", "16-30"], within: true, footer: true },
  ]);
});

/**
 * Plays the active pack from its welcome screen to the end in the page itself, measuring each question.
 * @param {App} app
 * @returns {Promise<string[]>} What did not fit, by question.
 */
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
    const screen = await askAgain(app, () => document.body.dataset.activeScreen);
    if (screen === "final") return faults;
    if (screen === "question") {
      const { outside } = await askAgain(app, questionOverflow);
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
    await waitForScreen(app, "home");
    for (const packId of ["default", "music", "abc", "long"]) {
      await openPack(app, packId);
      await app.click("#runQuizButton");
      assert.deepEqual(await measureEveryQuestion(app), [], `${packId} at ${width}×${height}`);
      await app.click("#restartButton2");
      await waitForScreen(app, "home");
    }
    await openPack(app, "long");
    await app.click("#runQuizButton");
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

    await app.click("#runQuizButton");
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
    await waitFor(
      app,
      () => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).currentTime > 2,
      [],
      "the clip",
      10_000,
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
    await waitForScreen(app, "final");
    await pause(1200);
    await shot("14-podium");

    await app.click("#playAgainButton");
    await app.click("#removeAllTeamsButton");
    await chooseSettings(app, { timed: false, theme });
    await app.click("#runQuizButton");
    await app.click("#startButton");
    for (let round = 0; round < 2; round++) {
      await onToBreak(app);
      await app.click("#showAnswersButton");
      await app.click("#revealAllButton");
      await app.click("#continueButton");
    }
    await waitForScreen(app, "final");
    await shot("15-scoring-guide");
  });
}

test("in the desktop application Home asks only when scores would be lost, and a refusal keeps the game", async (t) => {
  const app = await launchApp(t);
  await openPack(app, "default");
  await typeInto(app, "#teamNameInput", "Owls");
  await pressKeys(app, "Enter");
  await app.click("#runQuizButton");
  await app.click("#startButton");
  await waitForScreen(app, "question");
  const dialogShows = () => app.run(() => document.querySelector("#confirmationModalOverlay")?.checkVisibility());

  // Nothing is at stake: the way home is straight.
  await app.click("#returnToStartButton");
  await waitForScreen(app, "home");
  assert.equal(await dialogShows(), false);

  await openPack(app, "default");
  await app.click("#runQuizButton");
  await app.click("#startButton");
  await onToBreak(app);
  await markRound(app, [7]);
  await waitForScreen(app, "question");
  await pressKeys(app, "ArrowRight");
  for (const way of ["#topbarLogoImg", "#returnToStartButton"]) {
    await app.click(way);
    assert.equal(await dialogShows(), true, way);
    assert.equal(
      await textOf(app, "#confirmationModalMessage"),
      "You have an active quiz running. Are you sure you want to exit to the main menu?",
    );
    await app.click("#confirmationModalCancelBtn");
    assert.deepEqual(
      [await screenOf(app), await textOf(app, "#qsRoundNum"), await textOf(app, "#qsQuestionNum")],
      ["question", "2", "2"],
      way,
    );
  }
  await pressKeys(app, "ArrowRight");
  assert.equal(await textOf(app, "#qsQuestionNum"), "3", "the keys still work");

  await app.click("#returnToStartButton");
  await app.click("#confirmationModalConfirmBtn");
  await waitForScreen(app, "home");
});

test("keys pressed as fast as they come over the clips never lock the window, and the clip shown still plays", async (t) => {
  const app = await launchApp(t);
  await openPack(app, "default");
  await app.click("#runQuizButton");
  await app.click("#startButton");
  await waitForScreen(app, "question");
  // On to the round of clips, and then back and forth over them while each is still being opened.
  await app.run(async () => {
    const press = (/** @type {string} */ key) => document.dispatchEvent(new KeyboardEvent("keydown", { key }));
    const click = (/** @type {string} */ selector) =>
      /** @type {HTMLElement} */ (document.querySelector(selector)).click();
    for (let round = 0; round < 2; round++) {
      while (document.body.dataset.activeScreen !== "break") press("ArrowRight");
      click("#showAnswersButton");
      click("#revealAllButton");
      click("#continueButton");
    }
    for (let burst = 0; burst < 40; burst++) {
      for (const key of ["ArrowRight", "ArrowRight", "ArrowRight", "ArrowLeft", "ArrowLeft", "ArrowLeft"]) {
        press(key);
        await new Promise((resolve) => setTimeout(resolve, (burst % 8) * 4));
      }
    }
  });
  assert.equal(await textOf(app, "#qsQuestionNum"), "1");
  await waitFor(app, () => document.querySelector("#audioDuration")?.textContent === "0:09", [], "the clip's length");
  assert.equal((await clipOf(app)).playing, false, "nothing plays by itself in manual progression");
  await app.click("#audioPlayPauseBtn");
  await waitFor(app, () => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).currentTime > 0.3);
  await pressKeys(app, "ArrowRight");
  await pause(500);
  assert.deepEqual([await textOf(app, "#qsQuestionNum"), (await clipOf(app)).playing], ["2", false]);
});
