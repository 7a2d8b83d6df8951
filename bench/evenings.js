/**
 * Ten evenings in one window, as a host would run them without restarting: the showcase pack with its pictures and
 * clips, four teams, every round revealed and scored, the final screen and back Home. The memory of all the processes
 * on Home after ten is set beside the same after one.
 */
import { duration, mebibytes, ratioFigure } from "./figures.js";
import { treePss } from "./processes.js";
import { hostOf } from "./window.js";

/** @typedef {import("../tests/support/app.js").App} App */
/** @typedef {import("./in-page.js").BenchPage} BenchPage */
/** @typedef {import("./figures.js").Figure} Figure */

const TEAMS = ["Quizzly Bears", "The Know-Alls", "Tea Leaves", "Table Six"];

/**
 * Plays one evening through, from setup to Home, and answers how many questions it showed.
 * @param {App} app
 * @param {string} packId
 * @returns {Promise<{ questions: number } | { missing: string }>}
 */
function playEvening(app, packId) {
  return app.run(
    async (id, teams) => {
      const bench = /** @type {BenchPage} */ (/** @type {unknown} */ (window));
      const screen = () => document.body.dataset.activeScreen ?? "";
      const shown = (/** @type {string} */ selector) => {
        const control = document.querySelector(selector);
        return control instanceof HTMLElement && control.checkVisibility() ? control : null;
      };
      const press = (/** @type {string} */ selector) => {
        const control = shown(selector);
        if (!control) throw new Error(`${selector} is not on the ${screen()} screen`);
        control.click();
      };
      const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const pause = (/** @type {number} */ milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
      if (typeof window.loadQuizPackById !== "function" || !shown("#homeScreen"))
        return { missing: "the game's start from setup is not in the page" };

      window.AppRouter.navigate("setup");
      await window.loadQuizPackById(id);
      for (const radio of window.el.progressionModeRadios) radio.checked = radio.value === "manual";
      // The teams stay from one evening to the next, as they do for the host.
      if (document.querySelectorAll("#teamList > *").length === 0) {
        for (const team of teams) {
          window.el.teamNameInput.value = team;
          press("#addTeamButton");
        }
      }
      press("#runQuizButton");
      let questions = 0;
      for (let steps = 0; screen() !== "final"; steps++) {
        if (steps > 1000) throw new Error(`the evening went round on the ${screen()} screen`);
        const now = screen();
        if (now === "welcome") press("#startButton");
        else if (now === "question") {
          // Each picture is waited for, and each clip played a moment, as in the room.
          const picture = /** @type {HTMLImageElement | null} */ (document.querySelector("#mediaArea img"));
          if (picture && shown("#mediaArea")) await picture.decode().catch(() => {});
          if (shown("#musicControls")) {
            const clip = /** @type {HTMLAudioElement} */ (document.querySelector("#audioPlayer"));
            await bench.benchWait(() => clip.readyState >= HTMLMediaElement.HAVE_METADATA || clip.error, "the clip");
            press("#audioPlayPauseBtn");
            await pause(150);
            if (!clip.paused) press("#audioPlayPauseBtn");
          }
          questions++;
          press("#nextButton");
        } else if (now === "break") press("#showAnswersButton");
        else if (now === "answers") {
          press("#revealAllButton");
          await frames();
          press("#continueButton");
        } else if (now === "scoreEntry") {
          for (const field of document.querySelectorAll(".score-row-input")) {
            const input = /** @type {HTMLInputElement} */ (field);
            input.value = String(Math.floor(Math.random() * (Number(input.max) + 1)));
          }
          press("#saveScoresButton");
        } else throw new Error(`the evening stopped on the ${now} screen`);
        await frames();
      }
      // The fireworks, for a moment, then Home.
      await pause(1500);
      press(shown("#restartButton") ? "#restartButton" : "#restartButton2");
      await bench.benchWait(() => screen() === "home", "the way Home");
      return { questions };
    },
    packId,
    TEAMS,
  );
}

/**
 * The memory of the application and all its processes, once Home has been quiet for a while.
 * @param {number} host
 */
async function memoryOnHome(host) {
  await new Promise((resolve) => setTimeout(resolve, 3000));
  return treePss(host).pssKiB;
}

/**
 * @param {App} app a window of its own, on Home
 * @param {{ evenings: number }} counts
 * @returns {Promise<Figure>}
 */
export async function measureEvenings(app, { evenings }) {
  const work = "memory after ten evenings";
  const host = hostOf(app);
  const packId = await app.run(async () => {
    const packs = [...(await window.quizStorage.listQuizzes()).values()];
    const builtIn = packs.filter(({ source }) => source === "bundled");
    return (builtIn.find(({ name }) => /showcase/i.test(String(name))) ?? builtIn[0])?.id;
  });
  if (!packId) return { work, limit: "1.2×", missing: "there is no built-in pack to play" };
  const atStart = await memoryOnHome(host);
  /** @type {number[]} */
  const after = [];
  /** @type {number[]} */
  const lengths = [];
  let questions = 0;
  for (let evening = 1; evening <= evenings; evening++) {
    const began = performance.now();
    const played = await playEvening(app, packId).catch((failure) => {
      throw new Error(`evening ${evening} of ${evenings}: ${failure instanceof Error ? failure.message : failure}`);
    });
    if ("missing" in played) return { work, limit: "1.2×", missing: played.missing };
    lengths.push(performance.now() - began);
    questions = played.questions;
    after.push(await memoryOnHome(host));
  }
  return ratioFigure({
    work,
    measured: [after[after.length - 1]],
    reference: [after[0]],
    limit: 1.2,
    format: mebibytes,
    notes: [
      `on Home after start-up ${mebibytes(atStart)}, then after each evening: ${after.map(mebibytes).join(", ")}`,
      `each evening ${questions} questions, four teams, in ${lengths.map(duration).join(", ")}`,
    ],
  });
}
