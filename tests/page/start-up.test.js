/** Start-up in a plain browser: whatever the stores hold, the page comes up on Home, and keeps what it should. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openPage, reloadPage } from "../support/browser.js";

/**
 * What Home shows once the first listing has been drawn.
 * @param {import("playwright-core").Page} page
 */
async function home(page) {
  await page.waitForSelector("#featuredGridArea > *");
  return page.evaluate(() => ({
    sections: [...document.querySelectorAll("main > section:not([hidden])")].map((section) => section.id),
    cards: [...document.querySelectorAll("#featuredGridArea .poster-card")].map(
      (card) => /** @type {HTMLElement} */ (card).dataset.packId,
    ),
    appearance: document.documentElement.dataset.appearance,
    banner: document.querySelector(".initialization-error")?.textContent ?? null,
  }));
}

const BUILT_IN = ["default", "music", "abc"];

test("garbage under any key of the store still starts on a working Home", async (t) => {
  const keys = [
    "triviaNight.activePackId",
    "triviaNight.teams",
    "triviaNight.creatorDraft",
    "triviaNight.customPacks",
    "triviaNight.migratedToIDB",
    "triviaNight.nativeMigrated",
    "triviaNight.nativeMigratedPacks",
    "kq_favorites",
    "app_appearance",
    "kettlequarry.catalogue.v1",
    "kq.appUpdate.lastCheckAt",
    "kq.appUpdate.dismissedVersion",
    "kq.fontLists",
  ];
  const garbage = [
    "{not json",
    "null",
    '{"__proto__":{"polluted":1},"constructor":5}',
    "[1,{},null,[]]",
    "<img src=x onerror=window.ran=1>",
    '"__proto__"',
  ];
  for (const value of garbage) {
    const page = await openPage(t, { keys: Object.fromEntries(keys.map((key) => [key, value])) });
    const shown = await home(page);
    assert.deepEqual(shown.sections, ["homeScreen"], value);
    assert.equal(shown.banner, null, value);
    assert.ok(
      BUILT_IN.every((id) => shown.cards.includes(id)),
      `${value}: ${shown.cards}`,
    );
    assert.ok(["light", "dark"].includes(shown.appearance ?? ""), value);
    // The library and the setup screen work too.
    await page.click('#featuredGridArea [data-pack-id="music"] .poster-card-body');
    await page.waitForFunction(() => document.querySelector("#setupQuizTitle")?.textContent !== "My Test Quiz");
    const after = await page.evaluate(() => ({
      ran: /** @type {any} */ (window).ran,
      polluted: /** @type {any} */ ({}).polluted,
    }));
    assert.deepEqual(after, { ran: undefined, polluted: undefined }, value);
    await page.close();
  }
});

test("the pack model's helpers are page-wide, for the scripts that share them", async (t) => {
  const page = await openPage(t);
  const shared = await page.evaluate(() => ({
    name: window.formatQuizName("Pub-Quiz.CSV"),
    rows: window.parseCSV('round,"a,b"\r\n\r\n'),
    questions: window
      .questionsFromCSV("round,type,question,answer,media\n2,MC,Q?,b,")
      .map((question) => [question.round, question.type, question.answer]),
    version: window.KettleQuarryPackRelease.isValidPackVersion(" 1.0.0 "),
  }));
  assert.deepEqual(shared, {
    name: "Pub Quiz",
    rows: [["round", "a,b"]],
    questions: [[2, "mc", "B"]],
    version: true,
  });
});

test("a stored pack with rounds of any size or kind neither hangs nor breaks start-up", async (t) => {
  const rounds = [1e12, 2 ** 53, "abc", null, -4, 2.5, 1001, { round: 1 }, 3, "2"];
  const questions = rounds.map((round, index) => ({
    round,
    type: "text",
    question: `Q${index}`,
    answer: "A",
    media: "",
  }));
  const page = await openPage(t, {
    keys: {
      "triviaNight.customPacks": JSON.stringify({ odd: { name: "Odd Rounds", questions } }),
      "triviaNight.activePackId": "odd",
    },
  });
  const shown = await home(page);
  assert.deepEqual(shown.sections, ["homeScreen"]);
  const setup = await page.evaluate(() => ({
    name: window.currentQuizName,
    rounds: window.totalRounds(),
    cells: document.querySelectorAll("#setupRoundPreview > *").length,
    reviews: document.querySelectorAll("#reviewControls > *").length,
  }));
  assert.deepEqual(setup, { name: "Odd Rounds", rounds: 3, cells: 3, reviews: 3 });
});

test("storage that can't open shows the start-up banner and goes no further", async (t) => {
  const page = await openPage(t, {
    beforeLoad: () => {
      indexedDB.open = () => {
        throw new DOMException("The database is locked.", "UnknownError");
      };
    },
    readyWhen: ".initialization-error",
  });
  const shown = await page.evaluate(() => ({
    banner: document.querySelector(".initialization-error")?.textContent?.split("\n").slice(0, 3),
    first: document.body.firstElementChild?.className,
    navigated: document.body.dataset.activeScreen ?? null,
    home: !(/** @type {HTMLElement} */ (document.querySelector("#homeScreen")).hidden),
  }));
  assert.equal(shown.first, "initialization-error");
  assert.equal(shown.banner?.[0], "Initialization Error:");
  assert.equal(shown.banner?.[2], "Message: The database is locked.");
  assert.deepEqual([shown.navigated, shown.home], [null, true]);
});

test("the appearance, favourites, teams and active pack survive a restart; a pack that is gone gives way", async (t) => {
  const page = await openPage(t);
  await page.evaluate(async () => {
    await window.quizStorage.saveQuiz("night", /** @type {PackData} */ ({ name: "Night-Out Quiz", questions: [] }));
    window.AppRouter.navigate("settings");
  });
  await page.selectOption("#settingsAppearanceSelect", "dark");
  await page.evaluate(() => window.AppRouter.navigate("library"));
  await page.click('#libraryGridArea [data-pack-id="abc"] [title="Toggle Favorite"]');
  await page.click('#libraryGridArea [data-pack-id="night"] [title="Play Quiz"]');
  await page.waitForFunction(() => window.currentQuizName === "Night-Out Quiz");
  await page.fill("#teamNameInput", "The <Quizzards>");
  await page.press("#teamNameInput", "Enter");

  await reloadPage(page);
  const after = await page.evaluate(() => ({
    appearance: document.documentElement.dataset.appearance,
    // A pack of the user's own shows its hyphens as spaces after a restart.
    quiz: [window.currentQuizName, document.querySelector("#currentQuizName")?.textContent],
    teams: [...document.querySelectorAll("#teamList .team-chip")].map((chip) => chip.firstChild?.textContent?.trim()),
  }));
  assert.deepEqual(after, {
    appearance: "dark",
    quiz: ["Night Out Quiz", "Night Out Quiz"],
    teams: ["The <Quizzards>"],
  });
  assert.deepEqual((await home(page)).cards, ["abc"]);
  await page.evaluate(() => window.AppRouter.navigate("settings"));
  assert.equal(await page.inputValue("#settingsAppearanceSelect"), "dark");

  await page.evaluate(() => window.quizStorage.deleteQuiz("night"));
  await reloadPage(page);
  assert.deepEqual(
    await page.evaluate(() => [window.currentQuizName, localStorage.getItem("triviaNight.activePackId")]),
    ["KettleQuarry Showcase", "night"],
  );
});

test("a stored font list takes the place of the declared one only as its tail, and only while it is declared so", async (t) => {
  const page = await openPage(t);
  const declared = await page.evaluate(() =>
    getComputedStyle(document.documentElement)
      .getPropertyValue("--font-shell")
      .split(",")
      .map((name) => name.trim()),
  );
  const list = declared.join(", ");
  assert.ok(declared.includes("Arial") && declared.at(-1) === "sans-serif", list);
  /** @type {[unknown, string][]} stored for the list, and what then stands in for it */
  const cases = [
    [{ list, installed: "Arial, sans-serif" }, "Arial, sans-serif"],
    [{ list: list.replaceAll(", ", ",\n  "), installed: "sans-serif" }, "sans-serif"],
    [{ list: list.replace("Arial", "Verdana"), installed: "sans-serif" }, ""],
    [{ list, installed: "Comic Sans MS, sans-serif" }, ""],
    [{ list, installed: "Arial" }, ""],
    [{ list, installed: "" }, ""],
    [{ list, installed: "sans-serif; color: red" }, ""],
    [{ list }, ""],
    ["sans-serif", ""],
  ];
  for (const [entry, expected] of cases) {
    await page.evaluate(
      (stored) => localStorage.setItem("kq.fontLists", JSON.stringify({ "--font-shell": stored })),
      entry,
    );
    await reloadPage(page);
    const set = await page.evaluate(() => document.documentElement.style.getPropertyValue("--font-shell"));
    assert.equal(set, expected, JSON.stringify(entry));
  }
  // Once the page has settled it measures the lists again, and keeps each as a tail of itself.
  await page.evaluate(() => localStorage.removeItem("kq.fontLists"));
  await reloadPage(page);
  const measured = JSON.parse(
    await (await page.waitForFunction(() => localStorage.getItem("kq.fontLists") ?? "")).jsonValue(),
  );
  assert.equal(measured["--font-shell"].list, list);
  assert.ok(list.endsWith(measured["--font-shell"].installed) && measured["--font-shell"].installed !== list);
});

test("System Default follows the system's scheme as it changes; a chosen one stays", async (t) => {
  const page = await openPage(t, { context: { colorScheme: "dark" } });
  /** The appearance once the page has heard of the change. @param {string} expected */
  const appearance = async (expected) => {
    await page
      .waitForFunction((wanted) => document.documentElement.dataset.appearance === wanted, expected, { timeout: 1000 })
      .catch(() => {});
    return page.evaluate(() => document.documentElement.dataset.appearance);
  };
  assert.equal(await appearance("dark"), "dark");
  await page.evaluate(() => window.AppRouter.navigate("settings"));
  assert.equal(await page.inputValue("#settingsAppearanceSelect"), "system");
  await page.emulateMedia({ colorScheme: "light" });
  assert.equal(await appearance("light"), "light");

  await page.selectOption("#settingsAppearanceSelect", "dark");
  assert.equal(await appearance("dark"), "dark");
  await page.emulateMedia({ colorScheme: "dark" });
  await page.emulateMedia({ colorScheme: "light" });
  assert.equal(await appearance("light"), "dark");
  assert.equal(await page.evaluate(() => localStorage.getItem("app_appearance")), "dark");
});

test("the About dialog tells the browser's facts, and the toast tells whether the copy worked", async (t) => {
  const page = await openPage(t, { context: { permissions: ["clipboard-read", "clipboard-write"] } });
  await page.evaluate(async () => {
    await window.quizStorage.saveQuiz("night", /** @type {PackData} */ ({ name: "Night", questions: [] }));
    window.AppRouter.navigate("settings");
  });
  await page.click("#openAboutModalBtn");
  await page.waitForFunction(() => !document.querySelector("#diagnosticsContent")?.textContent?.startsWith("Loading"));
  const lines = [
    "Application: KettleQuarry Trivia (Web Fallback)",
    "Version: 1.0.4",
    "Installed Packs: 4",
    "Storage Driver: BrowserStorageDriver",
  ];
  assert.equal(await page.textContent("#diagnosticsContent"), lines.join("\n"));

  await page.click("#copyDiagnosticsBtn");
  await page.waitForSelector("#toast.visible");
  assert.equal(await page.textContent("#toast"), "Diagnostics copied to clipboard");
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), lines.join("\n"));

  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException("Denied", "NotAllowedError"));
  });
  await page.click("#copyDiagnosticsBtn");
  await page.waitForFunction(() => document.querySelector("#toast")?.textContent?.startsWith("❌"));
  assert.equal(await page.textContent("#toast"), "❌ Diagnostics could not be copied to the clipboard.");

  await page.click("#closeAboutBtn");
  assert.equal(await page.isHidden("#aboutModalOverlay"), true);
});
