/**
 * The screens as the host meets them, timed in the page from the event to the frame that shows its effect: the next
 * question, the Library, a keystroke in the editor. Each is set beside the same timing of a frame with no work, or of
 * a smaller library.
 */
import { duration, median, ratioFigure } from "./figures.js";
import { isMissing, savePacks, textQuestions } from "./window.js";

/** @typedef {import("../tests/support/app.js").App} App */
/** @typedef {import("./in-page.js").BenchPage} BenchPage */
/** @typedef {import("./window.js").PageTimings} PageTimings */
/** @typedef {import("./figures.js").Figure} Figure */

/**
 * Plays the pack from its setup screen to its first question, then presses → again and again.
 * @param {App} app
 * @param {string} packId
 * @param {number} repetitions
 * @returns {Promise<PageTimings & { settling?: number[], idle?: number }>}
 */
function timeNextQuestion(app, packId, repetitions) {
  return app.run(
    async (id, count) => {
      const bench = /** @type {BenchPage} */ (/** @type {unknown} */ (window));
      const screenIs = (/** @type {string} */ name) => document.body.dataset.activeScreen === name;
      const button = (/** @type {string} */ selector) => document.querySelector(selector);
      if (typeof window.loadQuizPackById !== "function" || !button("#runQuizButton") || !button("#startButton"))
        return { missing: "the game's start from setup is not in the page" };
      window.AppRouter.navigate("setup");
      await window.loadQuizPackById(id);
      for (const radio of window.el.progressionModeRadios) radio.checked = radio.value === "manual";
      try {
        /** @type {HTMLElement} */ (button("#runQuizButton")).click();
        await bench.benchWait(() => screenIs("welcome"), "the welcome screen");
        /** @type {HTMLElement} */ (button("#startButton")).click();
        await bench.benchWait(() => screenIs("question"), "the first question");
      } catch (failure) {
        return { missing: `the game does not start from setup yet: ${failure}` };
      }
      const number = () => button("#qsQuestionNum")?.textContent;
      const press = (/** @type {string} */ key) =>
        document.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
      const measured = [];
      const reference = [];
      // The first of each is not counted: it meets code that has not run yet.
      for (let repetition = -1; repetition < count; repetition++) {
        // A key that no shortcut takes: the same way to the frame, with no work.
        const nothing = await bench.benchTime(() => press("x"));
        const before = number();
        const shown = () => number() !== before;
        const next = await bench.benchTime(() => press("ArrowRight"), shown);
        if (repetition < 0) continue;
        reference.push(nothing);
        measured.push(next);
      }
      // What the frames after the key cost while the screen settles, against the same time with no key.
      const settling = [];
      for (let repetition = 0; repetition < 5; repetition++) {
        await bench.benchQuiet();
        press("ArrowRight");
        settling.push(await bench.longestFrame(500));
      }
      await bench.benchQuiet();
      const idle = await bench.longestFrame(500);
      if (!screenIs("question")) throw new Error("the round ended before the repetitions did");
      window.AppRouter.navigate("home");
      return { measured, reference, settling, idle };
    },
    packId,
    repetitions,
  );
}

/**
 * @param {App} app
 * @param {{ repetitions: number }} counts
 * @returns {Promise<Figure[]>}
 */
export async function measureNextQuestion(app, { repetitions }) {
  const sizes = [
    // Rounds long enough for every repetition to stay in the first.
    { count: 50, perRound: 40 },
    { count: 1000, perRound: 100 },
  ];
  const packs = sizes.map(({ count, perRound }) => ({
    id: `bench-questions-${count}`,
    pack: { name: `Bench Night ${count}`, theme: "kettlequarry-classic", questions: textQuestions(count, perRound) },
  }));
  await savePacks(app, packs);
  /** @type {Figure[]} */
  const figures = [];
  for (const [index, { count }] of sizes.entries()) {
    const work = `key to next question drawn, ${count.toLocaleString("en")} questions`;
    const timings = await timeNextQuestion(app, packs[index].id, repetitions);
    if (isMissing(timings)) {
      figures.push({ work, limit: "2×", missing: timings.missing });
      continue;
    }
    const { measured, reference, settling = [0], idle = 0 } = timings;
    const longest = `longest frame in the half second after the key: ${duration(median(settling))}`;
    figures.push(
      ratioFigure({
        work,
        measured,
        reference,
        limit: 2,
        format: duration,
        notes: [`${longest}, idle ${duration(idle)}`],
      }),
    );
  }
  return figures;
}

/**
 * Shows the Library again and again, from the Settings screen, each time after the library changed (a favourite
 * marked or unmarked, as the host does) so that its grid is drawn afresh, until the grid holds every pack anew.
 * @param {App} app
 * @param {number} repetitions
 * @returns {Promise<number[]>}
 */
function timeLibrary(app, repetitions) {
  return app.run(async (count) => {
    const bench = /** @type {BenchPage} */ (/** @type {unknown} */ (window));
    const grid = /** @type {HTMLElement} */ (document.querySelector("#libraryGridArea"));
    const listing = [...(await window.quizStorage.listQuizzes()).values()];
    const changed = listing.find(({ source }) => source === "local")?.id ?? "";
    const times = [];
    for (let repetition = -1; repetition < count; repetition++) {
      window.AppRouter.navigate("settings");
      await window.quizStorage.toggleFavorite(changed);
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      // The cards of the last draw are marked, so that only a new draw counts.
      const old = grid.firstElementChild;
      if (old) Object.assign(old, { benchOld: true });
      const isFresh = () =>
        grid.childElementCount === listing.length && !(/** @type {any} */ (grid.firstElementChild)?.benchOld);
      const time = await bench.benchTime(() => window.AppRouter.navigate("library"), isFresh);
      if (repetition >= 0) times.push(time);
    }
    return times;
  }, repetitions);
}

/**
 * @param {number} from
 * @param {number} to
 */
function libraryPacks(from, to) {
  const topics = ["Pub Trivia", "Music Rewind", "Science and Nature", "Pop Culture", "Local History"];
  return Array.from({ length: to - from }, (_, offset) => {
    const number = from + offset + 1;
    return {
      id: `bench-library-${number}`,
      pack: {
        name: `${topics[number % topics.length]} ${number}`,
        description: "Ten questions for a quiet Tuesday, with a music round.",
        category: "General Knowledge",
        difficulty: "Medium",
        questions: textQuestions(10, 5),
      },
    };
  });
}

/**
 * @param {App} app
 * @param {{ repetitions: number }} counts
 * @returns {Promise<Figure>}
 */
export async function measureLibrary(app, { repetitions }) {
  await savePacks(app, libraryPacks(0, 50));
  const fifty = [];
  const fiveHundred = [];
  // Both take turns in one library, so each is measured alone: 50 packs first, the rest added after.
  for (const time of await timeLibrary(app, repetitions)) fifty.push(time);
  await savePacks(app, libraryPacks(50, 500));
  for (const time of await timeLibrary(app, repetitions)) fiveHundred.push(time);
  return ratioFigure({
    work: "Library with 500 packs",
    measured: fiveHundred,
    reference: fifty,
    limit: 12,
    format: duration,
    notes: ["each time after the library changed, so that the grid is drawn afresh; the reference has 50 packs"],
  });
}

/**
 * Opens the pack in the editor on its Questions tab, and types into the question of its middle row.
 * @param {App} app
 * @param {string} packId
 * @param {number} repetitions
 * @returns {Promise<PageTimings & { afterRest?: number, idle?: number }>}
 */
function timeKeystrokes(app, packId, repetitions) {
  return app.run(
    async (id, count) => {
      const bench = /** @type {BenchPage} */ (/** @type {unknown} */ (window));
      if (typeof window.openCreatorEdit !== "function") return { missing: "the editor does not open packs yet" };
      const fields = () => document.querySelectorAll('#creatorQuestionList [data-field="question"]');
      try {
        await window.openCreatorEdit(id);
        await bench.benchWait(() => document.body.dataset.activeScreen === "creator", "the editor");
        window.el.tabBtnQuestions.click();
        await bench.benchWait(() => fields().length >= 500, "the 500 question rows");
      } catch (failure) {
        return { missing: `the editor does not show a pack's questions yet: ${failure}` };
      }
      const field = /** @type {HTMLInputElement} */ (fields()[Math.floor(fields().length / 2)]);
      field.scrollIntoView({ block: "center" });
      field.focus();
      const type = (/** @type {string} */ letter) => {
        field.dispatchEvent(new KeyboardEvent("keydown", { key: letter, bubbles: true }));
        field.value += letter;
        field.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText", data: letter }));
        field.dispatchEvent(new KeyboardEvent("keyup", { key: letter, bubbles: true }));
      };
      const measured = [];
      const reference = [];
      for (let repetition = -1; repetition < count; repetition++) {
        const nothing = await bench.benchTime(() => {});
        const typed = await bench.benchTime(() => type("x"));
        if (repetition < 0) continue;
        reference.push(nothing);
        measured.push(typed);
      }
      // What the editor does once the keys rest, against the same wait with nothing typed.
      const idle = await bench.longestFrame(1000);
      type("y");
      const afterRest = await bench.longestFrame(1000);
      return { measured, reference, afterRest, idle };
    },
    packId,
    repetitions,
  );
}

/**
 * @param {App} app
 * @param {{ repetitions: number }} counts
 * @returns {Promise<Figure>}
 */
export async function measureEditor(app, { repetitions }) {
  const id = "bench-editor-500";
  await savePacks(app, [{ id, pack: { name: "Bench Editor 500", questions: textQuestions(500, 50) } }]);
  const work = "a keystroke in an editor with 500 questions";
  const timings = await timeKeystrokes(app, id, repetitions);
  if (isMissing(timings)) return { work, limit: "2×", missing: timings.missing };
  const { afterRest = 0, idle = 0 } = timings;
  return ratioFigure({
    work,
    measured: timings.measured,
    reference: timings.reference,
    limit: 2,
    format: duration,
    notes: [`longest frame in the second after the keys rest: ${duration(afterRest)}, idle: ${duration(idle)}`],
  });
}
