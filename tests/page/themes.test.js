/** The presentation theme of each moment: the lists, the pack's own, the host's choice, and the race between reads. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { BUILT_PAGE_FOLDER, openPage } from "../support/browser.js";

/** @param {import("playwright-core").Page} page */
const theme = (page) => page.evaluate(() => document.body.dataset.theme);

/**
 * Stores packs of the given themes, as a user's own.
 * @param {import("playwright-core").Page} page
 * @param {Record<string, string>} themes pack id → theme
 */
const storePacks = (page, themes) =>
  page.evaluate(async (packs) => {
    const questions = [{ round: 1, type: "text", question: "Q?", answer: "A", media: "" }];
    for (const [id, packTheme] of Object.entries(packs)) {
      await window.quizStorage.saveQuiz(id, /** @type {PackData} */ ({ name: id, theme: packTheme, questions }));
    }
  }, themes);

test("the theme lists, and what counts as a theme", async (t) => {
  const page = await openPage(t);
  const lists = await page.evaluate(() =>
    ["#themeSelect", "#creatorThemeSelect"].map((list) =>
      [.../** @type {HTMLSelectElement} */ (document.querySelector(list)).options].map((option) => option.value),
    ),
  );
  const themes = ["kettlequarry-classic", "classroom", "kids-party", "neon-stage", "disco", "corporate"];
  assert.deepEqual(lists, [["auto", ...themes], themes]);
  assert.equal(await page.textContent("#themeSelect option"), "🎨 Auto (Match Pack Theme)");

  const resolved = await page.evaluate(() =>
    ["classroom", "playful", "auto", "", undefined, "constructor", "__proto__"].map((id) => window.resolveTheme(id)),
  );
  assert.deepEqual(resolved, ["classroom", ...Array(6).fill("kettlequarry-classic")]);
});

test("the quiz screens wear the pack's theme or the host's choice, the shell screens the default", async (t) => {
  const page = await openPage(t);
  assert.equal(await theme(page), "kettlequarry-classic", "the built-in pack that starts active");
  await storePacks(page, { neon: "neon-stage", office: "corporate", odd: "playful" });

  const steps = [
    ["load", "neon", "kettlequarry-classic"],
    ["navigate", "question", "neon-stage"],
    ["navigate", "setup", "neon-stage"],
    ["navigate", "home", "kettlequarry-classic"],
    ["load", "office", "kettlequarry-classic"],
    ["navigate", "setup", "corporate"],
    ["choose", "disco", "disco"],
    ["navigate", "final", "disco"],
    ["navigate", "setup", "disco"],
    ["navigate", "library", "kettlequarry-classic"],
    ["navigate", "welcome", "disco"],
    ["load", "odd", "kettlequarry-classic"],
    ["choose", "auto", "kettlequarry-classic"],
    ["load", "neon", "neon-stage"],
  ];
  for (const [action, value, expected] of steps) {
    await page.evaluate(
      async ([doing, argument]) => {
        if (doing === "load") return window.loadQuizPackById(argument);
        if (doing === "navigate") return window.AppRouter.navigate(argument);
        const list = /** @type {HTMLSelectElement} */ (document.querySelector("#themeSelect"));
        list.value = argument;
        list.dispatchEvent(new Event("change"));
      },
      [action, value],
    );
    // The pack's theme is read from storage, and a late answer could still change it.
    await page
      .waitForFunction((wanted) => document.body.dataset.theme === wanted, expected, { timeout: 2000 })
      .catch(() => {});
    await page.waitForTimeout(50);
    assert.equal(await theme(page), expected, `${action} ${value}`);
  }
});

test("of theme requests that overlap, the last one wins, however late the earlier read answers", async (t) => {
  const page = await openPage(t);
  await storePacks(page, { neon: "neon-stage" });
  await page.evaluate(() => window.loadQuizPackById("neon"));

  const outcomes = await page.evaluate(async () => {
    /** @type {(() => void)[]} */
    const held = [];
    const read = window.quizStorage.getQuiz.bind(window.quizStorage);
    // Every read of the pack waits until it is let go.
    window.quizStorage.getQuiz = (id) => new Promise((resolve) => held.push(() => resolve(read(id))));
    const settled = async () => {
      while (held.length > 0) held.shift()?.();
      await new Promise((resolve) => setTimeout(resolve, 50));
      return document.body.dataset.theme;
    };
    window.AppRouter.navigate("setup");
    window.AppRouter.navigate("home");
    const thenHome = await settled();

    window.AppRouter.navigate("setup");
    const list = /** @type {HTMLSelectElement} */ (document.querySelector("#themeSelect"));
    list.value = "classroom";
    list.dispatchEvent(new Event("change"));
    const thenChosen = await settled();
    return [thenHome, thenChosen];
  });
  assert.deepEqual(outcomes, ["kettlequarry-classic", "classroom"]);
});

test("a read that fails falls back to the default theme, and says so on the console", async (t) => {
  const page = await openPage(t);
  /** @type {string[]} */
  const logged = [];
  page.on("console", (message) => message.type() === "error" && logged.push(message.text()));
  await storePacks(page, { neon: "neon-stage" });
  await page.evaluate(async () => {
    await window.loadQuizPackById("neon");
    window.quizStorage.getQuiz = () => Promise.reject(new Error("the disk is gone"));
    await window.AppRouter.navigate("setup");
    await window.updateTheme();
  });
  assert.equal(await theme(page), "kettlequarry-classic");
  assert.ok(
    logged.some((line) => line.startsWith("Storage failure during theme resolution:")),
    logged.join("\n"),
  );
});

test("only disco asks for Inter: the other themes, the game's controls and the answer sheets keep to their stacks", async (t) => {
  const page = await openPage(t);
  const families = await page.evaluate(() => {
    /** @type {Record<string, string[]>} */
    const seen = {};
    const probes = {
      body: document.body,
      title: /** @type {Element} */ (document.querySelector(".final-title")),
      timer: /** @type {Element} */ (document.querySelector(".qs-timer-btn")),
      clip: /** @type {Element} */ (document.querySelector(".qs-audio-play-btn")),
    };
    for (const id of Object.keys(window.THEME_REGISTRY)) {
      window.applyTheme(id);
      seen[id] = Object.entries(probes)
        .filter(([, element]) => /\bInter\b/.test(getComputedStyle(element).fontFamily))
        .map(([name]) => name);
    }
    return seen;
  });
  assert.deepEqual(families, {
    "kettlequarry-classic": [],
    classroom: [],
    "kids-party": [],
    "neon-stage": [],
    disco: ["body", "title"],
    corporate: [],
  });
  await page.goto(new URL("assets/printable_answer_sheet.html?rounds=10", BUILT_PAGE_FOLDER).href);
  assert.doesNotMatch(await page.evaluate(() => getComputedStyle(document.body).fontFamily), /\bInter\b/);
});
