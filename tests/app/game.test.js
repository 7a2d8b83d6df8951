/** A quiz evening in the real window: the clips really play, the sheets print, and no key or click loses the game. */
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { launchApp, pause } from "../support/app.js";
import { chooseSettings, clipOf, launchQuiz, markRound, onToBreak, openPack, storePack } from "../support/game.js";
import { pressKeys, typeInto } from "../support/keyboard.js";
import { look, screenOf, textOf, untilScreen } from "../support/screens.js";

/** @typedef {import("../support/app.js").App} App */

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

  await launchQuiz(app);
  await app.click("#startButton");
  await untilScreen(app, "splash");
  await untilScreen(app, "question");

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
      await app.until(() => document.querySelector("#waitMessage")?.textContent === "Wait 3");
      await app.until(() => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).currentTime > 0.3);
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

      await app.untilWithin(15_000, () => document.querySelector("#timerText")?.textContent === "5");
      assert.equal((await clipOf(app)).playing, false);
      await untilScreen(app, "splash");
      assert.equal(await textOf(app, "#splashQuestionTitle"), "Question 2");
    }
    await onToBreak(app);
    await markRound(app, roundScores);
  }

  await untilScreen(app, "final");
  const board = await app.run(() => ({
    middle: [...document.querySelectorAll(".rank-1 .tied-name")].map((name) => name.textContent),
    right: document.querySelector("#leaderboardList .rank-3 .tied-name")?.textContent,
    banner: document.querySelector("#tiebreakBanner")?.checkVisibility(),
  }));
  assert.deepEqual(board, { middle: ["Owls", "Bats", "Owls", "Bats"], right: `<Foxes & "Co">`, banner: true });
  await look(app, "game-final-tie");

  // With the evening over, the desktop application asks nothing on the way home.
  await app.click("#restartButton");
  await untilScreen(app, "home");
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
  await launchQuiz(app);
  await app.click("#startButton");
  await untilScreen(app, "question");

  /** @type {[string, number, string][]} */
  const clips = [
    ["The WAV", 10.52, "0:10"],
    ["The MP3", 3.5, "0:03"],
  ];
  for (const [shown, length, shownLength] of clips) {
    assert.equal(await textOf(app, "#questionText"), shown);
    await app.until(() => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).duration > 0);
    await app.click("#audioPlayPauseBtn");
    await app.until(() => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).currentTime > 0.2);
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
    await app.until((selector) => document.querySelector(selector)?.textContent?.includes("Unavailable"), selector);
    assert.equal((await textOf(app, selector))?.replace(/\s+/g, ""), notice.replace(/\s+/g, ""), shown);
    await look(app, `game-notice-${shown.replaceAll(" ", "-").toLowerCase()}`);
    await pressKeys(app, "ArrowRight");
  }
  await untilScreen(app, "break");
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
  await launchQuiz(app);
  await app.click("#startButton");
  await untilScreen(app, "question");
  await app.click("#audioPlayPauseBtn");
  await pressKeys(app, "ArrowRight");
  assert.equal(await textOf(app, "#questionText"), "After it");
  await pause(6000);
  await pressKeys(app, "ArrowRight");
  await markRoundWithoutTeams(app);

  await app.untilWithin(10_000, () => document.querySelector("#waitMessage")?.textContent === "Wait 1");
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
  await untilScreen(app, "break");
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
  await app.until(async () => (await window.NativeBridge?.windows.list())?.includes("print-preview"));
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

test("a pack with an empty first round, a gap and a fractional last round is played to the podium", async (t) => {
  const app = await launchApp(t);
  const only = (/** @type {number} */ round) => ({
    round,
    type: "text",
    question: `R${round}`,
    answer: "a",
    media: "",
  });
  await storePack(app, "gaps", [only(2), only(4), only(4.5)], {}, "Gaps");
  await openPack(app, "gaps");
  await typeInto(app, "#teamNameInput", "Owls");
  await pressKeys(app, "Enter");
  await launchQuiz(app);
  /** The screen after a press, and the toast that it showed, taken down so that the next press shows its own. */
  const afterPressing = async (/** @type {string} */ button) => {
    await app.click(button);
    const toast = await textOf(app, "#toast.visible");
    await app.run(() => document.getElementById("toast")?.classList.remove("visible"));
    return [await screenOf(app), toast ?? null];
  };
  const scoreRound = async () => {
    await onToBreak(app);
    await app.click("#showAnswersButton");
    await app.click("#revealAllButton");
    await app.click("#continueButton");
    await typeInto(app, ".score-row-input", "1");
  };

  assert.deepEqual(await afterPressing("#startButton"), ["welcome", "This round has no questions."]);
  assert.deepEqual(await afterPressing("#startButton"), ["question", null]);
  assert.equal(await textOf(app, "#questionText"), "R2");
  await scoreRound();
  assert.deepEqual(await afterPressing("#saveScoresButton"), ["scoreEntry", "This round has no questions."]);
  assert.deepEqual(await afterPressing("#saveScoresButton"), ["question", null]);
  assert.equal(await textOf(app, "#questionText"), "R4");
  await scoreRound();
  assert.equal(await textOf(app, "#breakMessage"), "One last job: mark the final answers.");
  await app.click("#saveScoresButton");
  await untilScreen(app, "final");
  const podium = () =>
    [...document.querySelectorAll("#leaderboardList .rank-1 :is(.round-badge, .leaderboard-total)")].map(
      (part) => part.textContent,
    );
  assert.deepEqual(await app.ask(podium), ["R2: 1", "R4: 1", "2pts"]);
});

test("in the desktop application Home asks only when scores would be lost, and a refusal keeps the game", async (t) => {
  const app = await launchApp(t);
  await openPack(app, "default");
  await typeInto(app, "#teamNameInput", "Owls");
  await pressKeys(app, "Enter");
  await launchQuiz(app);
  await app.click("#startButton");
  await untilScreen(app, "question");
  const dialogShows = () => app.run(() => document.querySelector("#confirmationModalOverlay")?.checkVisibility());

  // Nothing is at stake: the way home is straight.
  await app.click("#returnToStartButton");
  await untilScreen(app, "home");
  assert.equal(await dialogShows(), false);

  await openPack(app, "default");
  await launchQuiz(app);
  await app.click("#startButton");
  await onToBreak(app);
  await markRound(app, [7]);
  await untilScreen(app, "question");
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
  await untilScreen(app, "home");
});

test("keys pressed as fast as they come over the clips never lock the window, and the clip shown still plays", async (t) => {
  const app = await launchApp(t);
  await openPack(app, "default");
  await launchQuiz(app);
  await app.click("#startButton");
  await untilScreen(app, "question");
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
  await app.until(() => document.querySelector("#audioDuration")?.textContent === "0:09");
  assert.equal((await clipOf(app)).playing, false, "nothing plays by itself in manual progression");
  await app.click("#audioPlayPauseBtn");
  await app.until(() => /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer")).currentTime > 0.3);
  await pressKeys(app, "ArrowRight");
  await pause(500);
  assert.deepEqual([await textOf(app, "#qsQuestionNum"), (await clipOf(app)).playing], ["2", false]);
});
