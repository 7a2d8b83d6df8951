/** The screen router in a plain browser: one section at a time, the chrome of each screen, and the guards. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openPage } from "../support/browser.js";

const SHELL_SCREENS = ["home", "library", "studioLibrary", "discover", "settings", "help", "creator"];
const HOST_SCREENS = ["setup", "welcome", "splash", "question", "break", "answers", "scoreEntry", "final"];

/**
 * Navigates and answers what the window then shows.
 * @param {import("playwright-core").Page} page
 * @param {string} screenName
 */
const visit = (page, screenName) =>
  page.evaluate((name) => {
    /** @type {string[]} */
    const announced = [];
    const listener = (/** @type {WindowEventMap["app-navigated"]} */ event) => {
      announced.push(event.detail.screenName);
    };
    window.addEventListener("app-navigated", listener);
    window.AppRouter.navigate(name);
    window.removeEventListener("app-navigated", listener);
    const shows = (/** @type {string} */ selector) => {
      const element = document.querySelector(selector);
      return element instanceof HTMLElement && element.getClientRects().length > 0;
    };
    return {
      sections: [...document.querySelectorAll("main > section")].filter((s) => shows(`#${s.id}`)).map((s) => s.id),
      activeScreen: document.body.dataset.activeScreen,
      sidebar: shows(".sidebar"),
      topBar: shows(".topbar"),
      title: shows("#topbarHostConsoleTitle") ? "HOST CONSOLE" : shows("#topbarCurrentQuizContainer") ? "quiz" : "",
      presenterBar: shows("#navigation"),
      marked: [...document.querySelectorAll(".nav-item.active")].map(
        (item) => /** @type {HTMLElement} */ (item).dataset.route,
      ),
      announced,
    };
  }, screenName);

test("each screen shows alone, with the chrome of its kind, and is announced", async (t) => {
  const page = await openPage(t);
  const onSidebar = new Set(["home", "library", "discover", "studioLibrary", "help", "settings"]);
  for (const screenName of [...SHELL_SCREENS, ...HOST_SCREENS]) {
    const isHost = HOST_SCREENS.includes(screenName);
    assert.deepEqual(
      await visit(page, screenName),
      {
        sections: [`${screenName}Screen`],
        activeScreen: screenName,
        sidebar: !isHost,
        topBar: isHost,
        title: isHost ? (screenName === "setup" ? "HOST CONSOLE" : "quiz") : "",
        presenterBar: screenName === "question",
        marked: onSidebar.has(screenName) ? [screenName] : [],
        announced: [screenName],
      },
      screenName,
    );
  }

  // A name without a section hides them all and is still carried through.
  await page.evaluate(() => window.AppRouter.navigate("setup"));
  assert.deepEqual(await visit(page, "nowhere"), {
    ...{ sections: [], activeScreen: "nowhere", sidebar: true, topBar: false, title: "", presenterBar: false },
    ...{ marked: [], announced: ["nowhere"] },
  });
});

test("the sidebar's links, Home's tiles and the same screen again all go through the router", async (t) => {
  const page = await openPage(t);
  const links = { Library: "library", Discover: "discover", Studio: "studioLibrary", Help: "help" };
  for (const [label, screenName] of Object.entries(links)) {
    await page.click(`.nav-item:has-text("${label}")`);
    assert.equal(await page.evaluate(() => window.AppRouter.activeScreen), screenName);
  }
  const tiles = {
    "#heroChooseQuizBtn": "library",
    "#tileStudio": "studioLibrary",
    "#tileFindSomethingNew": "discover",
  };
  for (const [tile, screenName] of Object.entries(tiles)) {
    await page.evaluate(() => window.AppRouter.navigate("home"));
    await page.click(tile);
    assert.equal(await page.evaluate(() => window.AppRouter.activeScreen), screenName, tile);
  }
  assert.equal(page.url().includes("#"), false, "a link was followed");

  // Again on the same screen: listed afresh, announced afresh, and the fireworks start over on the final screen.
  const repeats = await page.evaluate(async () => {
    let listings = 0;
    const list = window.quizStorage.listQuizzes.bind(window.quizStorage);
    window.quizStorage.listQuizzes = () => {
      listings++;
      return list();
    };
    /** @type {string[]} */
    const fireworks = [];
    Object.assign(window.Fireworks, { start: () => fireworks.push("start"), stop: () => fireworks.push("stop") });
    let announced = 0;
    window.addEventListener("app-navigated", () => announced++);
    for (const name of ["library", "library", "final", "final", "setup"]) window.AppRouter.navigate(name);
    return { listings, fireworks, announced };
  });
  assert.deepEqual(repeats, { listings: 2, fireworks: ["stop", "stop", "start", "start", "stop"], announced: 5 });
});

test("leaving the editor with unsaved changes waits for the host's word", async (t) => {
  const page = await openPage(t);
  await page.evaluate(() => {
    const record = { changed: true, discarded: 0 };
    Object.assign(window, {
      editorRecord: record,
      CreatorUnsavedChanges: {
        hasChanges: () => record.changed,
        discard: () => {
          record.changed = false;
          record.discarded++;
        },
      },
    });
    window.AppRouter.navigate("creator");
  });
  const state = () =>
    page.evaluate(() => ({
      screen: window.AppRouter.activeScreen,
      asks: !(/** @type {HTMLElement} */ (document.querySelector("#confirmationModalOverlay")).hidden),
      discarded: /** @type {any} */ (window).editorRecord.discarded,
    }));

  // Opening another pack in the editor asks nothing.
  assert.equal(await page.evaluate(() => window.AppRouter.navigate("creator")), undefined);
  assert.deepEqual(await state(), { screen: "creator", asks: false, discarded: 0 });

  assert.equal(await page.evaluate(() => window.AppRouter.navigate("home")), false);
  assert.deepEqual(
    await page.evaluate(() =>
      ["Title", "Message", "CancelBtn", "ConfirmBtn"].map(
        (part) => document.querySelector(`#confirmationModal${part}`)?.textContent,
      ),
    ),
    [
      "Unsaved quiz changes",
      "You have unsaved quiz changes. If you leave now, those changes will be lost.",
      "Stay and save",
      "Leave without saving",
    ],
  );
  await page.click("#confirmationModalCancelBtn");
  assert.deepEqual(await state(), { screen: "creator", asks: false, discarded: 0 });

  // A preview of a question leaves the editor's screen too, and so asks first.
  assert.equal(await page.evaluate(() => window.AppRouter.navigate("question")), false);
  await page.click("#confirmationModalConfirmBtn");
  assert.deepEqual(await state(), { screen: "question", asks: false, discarded: 1 });
});

test("a running quiz is left only when the host agrees, and then it stops", async (t) => {
  const page = await openPage(t);
  /** @type {boolean[]} */
  const answers = [];
  /** @type {string[]} */
  const asked = [];
  page.on("dialog", (dialog) => {
    asked.push(dialog.message());
    return answers.shift() ? dialog.accept() : dialog.dismiss();
  });
  const go = (/** @type {string} */ screenName) =>
    page.evaluate((name) => {
      /** @type {string[]} */
      const stopped = [];
      const previous = { stopTimer: window.stopTimer, stop: window.Fireworks.stop };
      window.stopTimer = () => stopped.push("timer");
      window.Fireworks.stop = () => stopped.push("fireworks");
      window.AppRouter.navigate(name);
      window.stopTimer = previous.stopTimer;
      window.Fireworks.stop = previous.stop;
      return { screen: window.AppRouter.activeScreen, stopped };
    }, screenName);

  // Within the quiz, and from setup, nothing is asked.
  for (const screenName of ["setup", "welcome", "question", "final", "setup", "library", "question"]) {
    assert.equal((await go(screenName)).screen, screenName);
  }
  assert.deepEqual(asked, []);

  answers.push(false);
  assert.deepEqual(await go("home"), { screen: "question", stopped: [] });
  answers.push(true);
  assert.deepEqual(await go("home"), { screen: "home", stopped: ["fireworks", "timer", "fireworks"] });
  assert.deepEqual(
    asked,
    Array(2).fill("You have an active quiz running. Are you sure you want to exit to the main menu?"),
  );
});

test("the help body moves between its dialog and the Help screen, keeping its tab", async (t) => {
  const page = await openPage(t);
  const where = () =>
    page.evaluate(() => ({
      bodies: document.querySelectorAll(".help-modal-body").length,
      on: document.querySelector(".help-modal-body")?.parentElement?.id || "dialog",
      tab: document.querySelector(".help-tab-btn.active")?.textContent,
      panel: [...document.querySelectorAll(".help-panel.active")].map((panel) => panel.id),
      dialog: /** @type {HTMLElement} */ (document.querySelector("#helpOverlay")).hidden ? "hidden" : "open",
    }));

  await page.evaluate(() => window.AppRouter.navigate("help"));
  await page.evaluate(() => window.AppRouter.navigate("help"));
  await page.click('.help-tab-btn[data-help-tab="running"]');
  assert.deepEqual(await where(), {
    ...{ bodies: 1, on: "helpScreenContainer", tab: "Keyboard Shortcuts", panel: ["helpTab-running"] },
    dialog: "hidden",
  });
  assert.equal(await page.locator("#helpTab-running tbody tr").count(), 3);

  await page.evaluate(() => window.AppRouter.navigate("setup"));
  await page.click("#helpButton");
  await page.waitForSelector("#helpOverlay.visible");
  assert.deepEqual(await where(), {
    ...{ bodies: 1, on: "dialog", tab: "Keyboard Shortcuts", panel: ["helpTab-running"] },
    dialog: "open",
  });

  // A click inside the box keeps it; one on the dimmed ground and the close button close it.
  await page.click("#helpTab-running h3");
  await page.click("#helpOverlay", { position: { x: 5, y: 5 } });
  await page.waitForSelector("#helpOverlay[hidden]", { state: "attached" });
  await page.click("#helpButton");
  await page.click("#closeHelpModal");
  await page.waitForSelector("#helpOverlay[hidden]", { state: "attached" });
  assert.equal((await where()).dialog, "hidden");
});

test("the sidebar's line icons are 24 by 24, and the favourites' star beside its title stays at 20", async (t) => {
  const page = await openPage(t);
  const sizes = await page.$$eval(".nav-item svg, .section-title svg", (icons) =>
    icons.map((icon) => {
      const { width, height } = icon.getBoundingClientRect();
      return `${icon.closest(".nav-item") ? "nav" : "title"} ${width}×${height}`;
    }),
  );
  assert.deepEqual(sizes, [...Array(6).fill("nav 24×24"), "title 20×20"]);
});
