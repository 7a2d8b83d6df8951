/** The host's hands on a quiz evening in the real window: opening packs, choosing settings, playing the rounds. */
import { pause } from "./app.js";
import { pressKeys, typeInto } from "./keyboard.js";
import { screenOf, untilScreen } from "./screens.js";

/** @typedef {import("../support/app.js").App} App */

/**
 * The question screen's clip as the media element has it.
 * @param {App} app
 */
export const clipOf = (app) =>
  app.ask(() => {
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
export async function openPack(app, packId) {
  const card = `.poster-card[data-pack-id="${packId}"] [data-action="play"]`;
  await app.until((selector) => document.querySelector(selector), card);
  // Home draws its cards again when it is entered, and the answer of storage may come just after the first drawing,
  // so a click may meet a card on its way out.
  for (let attempt = 1; ; attempt++) {
    const opened = await app
      .click(card)
      .then(() => app.untilWithin(3000, () => document.body.dataset.activeScreen === "setup"))
      .then(
        () => true,
        () => false,
      );
    if (opened) break;
    if (attempt === 3) throw new Error(`The card of ${packId} did not open the setup screen`);
    await pause(300);
  }
  await app.until((id) => localStorage.getItem("triviaNight.activePackId") === id, packId);
}

/**
 * Presses Launch Quiz on the setup screen and waits for the welcome screen. In a short window the button sits below
 * the fold, and a click that meets it while it is being scrolled to may land beside it; a host would press it again.
 * @param {App} app
 */
export async function launchQuiz(app) {
  for (let attempt = 1; ; attempt++) {
    await app.click("#runQuizButton");
    const left = await app.untilWithin(3000, () => document.body.dataset.activeScreen !== "setup").catch(() => false);
    if (left) return untilScreen(app, "welcome");
    if (attempt === 3)
      throw new Error(`Launch Quiz stayed on setup: ${JSON.stringify(await app.whereIs("#runQuizButton"))}`);
  }
}

/**
 * Chooses the game settings as the host would on the setup screen.
 * @param {App} app
 * @param {{ timed?: boolean, seconds?: number, countdown?: number, theme?: string }} settings
 */
export async function chooseSettings(app, { timed = false, seconds = 30, countdown = 3, theme = "auto" }) {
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
export async function onToBreak(app) {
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
export async function markRound(app, scores) {
  await app.click("#showAnswersButton");
  await untilScreen(app, "answers");
  await pressKeys(app, "Space", "Space");
  await app.click("#revealAllButton");
  await pressKeys(app, "Space");
  await untilScreen(app, "scoreEntry");
  for (const [index, score] of scores.entries()) {
    await typeInto(app, `.score-row:nth-child(${index + 1}) .score-row-input`, String(score));
  }
  await app.click("#saveScoresButton");
}

/**
 * Stores a pack made in the editor's way, with the picked files given as bytes by name; any other media name a file
 * that is then taken away.
 * @param {App} app
 * @param {string} packId
 * @param {Record<string, unknown>[]} questions
 * @param {Record<string, number[] | string>} files Bytes, or the address of a built-in file to copy.
 */
export async function storePack(app, packId, questions, files, name = "Stored Clips") {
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
