/**
 * Presses keys and clicks buttons at random through games in the real window, timed and manual, with and without
 * teams, over every question type, and through the editor's preview of each row. No exception may reach the page, and
 * from wherever the presses leave it, the host must still reach the final screen or Home (from a preview, the editor).
 * Run by scripts/soak; KQ_SOAK_PRESSES sets how many random presses in all.
 */
import assert from "node:assert/strict";
import { test } from "node:test";
import { launchApp, pause } from "../support/app.js";
import { pressKeys } from "../support/keyboard.js";
import { randomFrom } from "./mutations.js";

/** @typedef {import("../support/app.js").App} App */

const PRESSES = Number(process.env.KQ_SOAK_PRESSES ?? 3000);
const SEED = Number(process.env.KQ_SOAK_SEED ?? 1);
/** Presses in one game or one preview before the way out is sought. */
const PER_ROUND = 60;
const KEYS = ["ArrowRight", "ArrowRight", "ArrowRight", "ArrowLeft", "Space", "Space", "p", "f", "Escape", "Enter"];
/** Buttons that leave the window (dialogs of files, printing, the system browser) are not pressed. */
const LEAVES_THE_WINDOW = [
  "#printSheetsButton",
  "#creatorHeaderExportBtn",
  "#creatorChooseCoverBtn",
  "[data-action=export]",
  "[data-action=delete]",
  "[data-action=import]",
  "#aboutButton",
].join(",");

/** Runs in the page: keeps every uncaught error, rejection and console error. */
function collectErrors() {
  const page = /** @type {any} */ (window);
  page.soakErrors = [];
  window.addEventListener("error", (event) =>
    page.soakErrors.push(`error: ${event.message} ${event.filename}:${event.lineno}`),
  );
  window.addEventListener("unhandledrejection", (event) =>
    page.soakErrors.push(`rejection: ${event.reason?.stack ?? event.reason}`),
  );
  const consoleError = console.error.bind(console);
  console.error = (...args) => {
    page.soakErrors.push(`console: ${args.map((arg) => arg?.stack ?? String(arg)).join(" ")}`);
    consoleError(...args);
  };
}

/**
 * Marks a visible, enabled button that the host could press now, by its place in the list; none when `index` is -1.
 * @param {App} app
 * @param {number} choice in [0, 1)
 * @returns {Promise<string | null>} what the button says
 */
const markButton = (app, choice) =>
  app.ask(
    (choice, leavesTheWindow) => {
      for (const marked of document.querySelectorAll("[data-soak-target]")) marked.removeAttribute("data-soak-target");
      const overlay = [...document.querySelectorAll(".modal-overlay, [role=dialog]")].find((element) =>
        /** @type {HTMLElement} */ (element).checkVisibility(),
      );
      const scope = overlay ?? document;
      const buttons = [...scope.querySelectorAll("button, .toggle-btn, [data-action]")].filter(
        (button) =>
          /** @type {HTMLElement} */ (button).checkVisibility() &&
          !(/** @type {HTMLButtonElement} */ (button).disabled) &&
          !button.matches(leavesTheWindow) &&
          !button.closest(".sidebar"),
      );
      const button = buttons[Math.floor(choice * buttons.length)];
      if (!button) return null;
      button.setAttribute("data-soak-target", "");
      return `${button.id || button.className} "${button.textContent?.trim().slice(0, 30)}"`;
    },
    choice,
    LEAVES_THE_WINDOW,
  );

/** @param {App} app */
const stateOf = (app) =>
  app.ask(() => ({
    screen: document.body.dataset.activeScreen,
    isPreview: Boolean(document.querySelector("#exitPreviewBtn:not([hidden])")),
    errors: /** @type {any} */ (window).soakErrors.splice(0),
  }));

/**
 * One random press: a key, a button, or a score typed into a field.
 * @param {App} app
 * @param {ReturnType<typeof randomFrom>} random
 */
async function pressAtRandom(app, random) {
  if (random.next() < 0.5) {
    const key = random.pick(KEYS);
    await pressKeys(app, key);
    return `key ${key}`;
  }
  const button = await markButton(app, random.next());
  if (!button) return "no button";
  await app.click("[data-soak-target]").catch(() => {});
  return `click ${button}`;
}

/**
 * From wherever the presses left the game, the obvious press on each screen until the final screen or Home; from a
 * preview, its way out to the editor. A dead end fails.
 * @param {App} app
 * @param {string[]} goals
 */
async function findTheWayOut(app, goals) {
  for (let step = 0; step < 300; step++) {
    const place = await app.ask(() => {
      const shown = (/** @type {string} */ selector) =>
        /** @type {HTMLElement | null} */ (document.querySelector(selector))?.checkVisibility() ?? false;
      return {
        screen: document.body.dataset.activeScreen,
        help: shown("#helpOverlay.visible"),
        confirmation: shown("#confirmationModalOverlay"),
        duplicate: shown("#duplicateModalOverlay"),
        exitPreview: shown("#exitPreviewBtn"),
        isPreview: Boolean(document.querySelector("#exitPreviewBtn:not([hidden])")),
        continues: shown("#continueButton"),
        fullscreen: document.body.classList.contains("fullscreen"),
      };
    });
    const isOverlaid = place.help || place.confirmation || place.duplicate;
    if (goals.includes(place.screen ?? "") && !isOverlaid) return place.screen;
    if (place.help) await pressKeys(app, "Escape");
    else if (place.confirmation) await app.click("#confirmationModalConfirmBtn");
    else if (place.duplicate) await app.click("#duplicateCancelBtn");
    else if (place.exitPreview) await app.click("#exitPreviewBtn");
    // The full-screen layout hides the top bar, and with it the way out of a preview: F brings it back.
    else if (place.fullscreen && (place.isPreview || !["question", "splash", "answers"].includes(place.screen ?? "")))
      await pressKeys(app, "f");
    else if (place.screen === "setup") await app.click("#runQuizButton");
    else if (place.screen === "welcome") await app.click("#startButton");
    else if (place.screen === "splash" || place.screen === "question") await pressKeys(app, "ArrowRight");
    else if (place.screen === "break") await app.click("#showAnswersButton");
    else if (place.screen === "answers") await app.click(place.continues ? "#continueButton" : "#revealAllButton");
    else if (place.screen === "scoreEntry") await app.click("#skipScoresButton");
    else if (place.screen !== undefined) return place.screen;
    await pause(30);
  }
  throw new Error(`A dead end on ${await app.ask(() => document.body.dataset.activeScreen)}`);
}

/**
 * Stores a pack with every question type and real media, made of the built-in showcase's.
 * @param {App} app
 */
function storeEveryType(app) {
  return app.ask(async () => {
    const storage = /** @type {any} */ (window.quizStorage);
    const [showcase] = [...(await storage.listQuizzes()).values()].filter((entry) => entry.source === "bundled");
    const pack = await storage.getQuiz(showcase.id);
    const questions = await Promise.all(
      pack.questions.map(async (/** @type {any} */ question) => {
        if (!question.media) return { ...question };
        const bytes = await (await fetch(question.resolvedMedia ?? question.media)).arrayBuffer();
        const name = String(question.media).split("/").pop() ?? "media";
        return { ...question, resolvedMedia: undefined, _tempFile: new File([bytes], name) };
      }),
    );
    await storage.saveQuiz("soak-every-type", { name: "Every Type", questions });
    return questions.map((/** @type {any} */ question) => question.type);
  });
}

test(`${PRESSES} random presses through games and previews raise no exception and leave no dead end`, async (t) => {
  const random = randomFrom(SEED);
  const app = await launchApp(t);
  await app.run(collectErrors);
  const types = await storeEveryType(app);
  assert.ok(
    ["text", "mc", "image", "music"].every((type) => types.includes(type)),
    `${types}`,
  );
  const packIds = await app.ask(async () => [...(await window.quizStorage.listQuizzes()).keys()]);

  /** @type {string[]} */
  const faults = [];
  let presses = 0;
  let games = 0;
  let previews = 0;
  /** @type {string[]} */
  let lastPresses = [];
  const check = async (/** @type {string} */ where) => {
    const { errors } = await stateOf(app);
    if (errors.length > 0) faults.push(`${where}, after ${lastPresses.slice(-8).join(", ")}: ${errors.join(" | ")}`);
  };

  while (presses < PRESSES) {
    const isPreview = random.next() < 0.25;
    if (isPreview) {
      previews++;
      await findTheWayOut(app, ["home", "final"]).catch((failure) => faults.push(String(failure)));
      await app.ask(() => window.openCreatorEdit("soak-every-type"));
      const rows = await app.ask(() => document.querySelectorAll("[data-action=preview]").length);
      await app.ask((index) => window.startPreviewMode(index), random.below(rows));
    } else {
      games++;
      const packId = random.pick(packIds);
      const timed = random.next() < 0.5;
      const teams = random.pick([[], ["Owls"], ["Owls", "Foxes", "Bears"]]);
      await findTheWayOut(app, ["home", "final", "creator"]).catch((failure) => faults.push(String(failure)));
      await app.ask(
        async (packId, timed, teams) => {
          window.AppRouter.navigate("setup");
          await window.loadQuizPackById(packId);
          /** @type {HTMLElement} */ (document.querySelector(`input[value="${timed ? "timer" : "manual"}"]`)).click();
          const set = (/** @type {string} */ selector, /** @type {string} */ value) => {
            const field = /** @type {HTMLInputElement} */ (document.querySelector(selector));
            field.value = value;
            field.dispatchEvent(new Event("change", { bubbles: true }));
          };
          set("#timerSecondsInput", String(5 + Math.floor(Math.random() * 10)));
          set("#splashSecondsInput", String(Math.floor(Math.random() * 3)));
          /** @type {HTMLButtonElement | null} */ (document.querySelector("#removeAllTeamsButton"))?.click();
          for (const team of teams) {
            const input = /** @type {HTMLInputElement} */ (document.querySelector("#teamNameInput"));
            input.value = team;
            /** @type {HTMLElement} */ (document.querySelector("#addTeamButton")).click();
          }
        },
        packId,
        timed,
        teams,
      );
      // A toast may lie over the button for a moment.
      await app
        .click("#runQuizButton")
        .catch(() =>
          app.ask(() => /** @type {HTMLElement | null} */ (document.querySelector("#runQuizButton"))?.click()),
        );
    }
    lastPresses = [];
    for (let press = 0; press < PER_ROUND && presses < PRESSES; press++, presses++) {
      lastPresses.push(await pressAtRandom(app, random));
      if (press % 10 === 9) await check(isPreview ? "a preview" : "a game");
    }
    await check(isPreview ? "a preview" : "a game");
    const goals = isPreview ? ["creator", "home"] : ["home", "final", "creator", "studio", "library"];
    try {
      await findTheWayOut(app, goals);
    } catch (failure) {
      faults.push(`${failure} after ${lastPresses.slice(-8).join(", ")}`);
      await app.screenshot(`soak-dead-end-${presses}`);
    }
    await check("the way out");
  }
  t.diagnostic(`${presses} random presses over ${games} games and ${previews} previews`);
  for (const fault of faults.slice(0, 20)) t.diagnostic(fault.slice(0, 800));
  assert.deepEqual(faults, []);
});
