import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { openPage } from "../support/browser.js";

const SERVER = "https://packs.test";
const COVER = readFileSync(new URL("../../page/assets/cover_pub_trivia.png", import.meta.url));
const HOSTILE = `<img src=x onerror="window.wasInjected = true">`;

/**
 * @param {string} packId
 * @param {Record<string, unknown>} [fields]
 */
const entry = (packId, fields) => ({
  packId,
  packVersion: "1.2.0",
  name: `Pack ${packId}`,
  description: "A pack.",
  author: "The Quizmaster",
  category: "General",
  difficulty: "Easy",
  audience: ["All Ages"],
  tags: [],
  questionCount: 40,
  roundCount: 4,
  coverUrl: `${SERVER}/covers/${packId}.png`,
  isFeatured: false,
  featuredRank: null,
  publishedAt: "2025-01-01",
  ...fields,
});

/**
 * Serves the catalogue (the one given, until `publish` changes it) and the covers but that of `missing-cover`. With
 * `hold` set, the next catalogue request waits for `release`.
 * @param {import("playwright-core").Page} page
 * @param {unknown[] | null} packs null refuses every connection
 */
async function serveCatalogue(page, packs) {
  const server = {
    packs,
    requests: 0,
    /** @type {(() => void) | null} */
    release: null,
    hold: false,
    /** @param {unknown[] | null} published */
    publish(published) {
      server.packs = published;
    },
  };
  await page.route(/\/api\/v1\/catalogue\/packs$/, async (route) => {
    server.requests++;
    if (server.hold) {
      server.hold = false;
      await new Promise((resolve) => (server.release = () => resolve(undefined)));
    }
    if (!server.packs) return route.abort("connectionrefused");
    await route.fulfill({ body: JSON.stringify({ schemaVersion: 1, packs: server.packs }) });
  });
  await page.route(`${SERVER}/covers/*`, (route) =>
    route.request().url().endsWith("/missing-cover.png")
      ? route.fulfill({ status: 404 })
      : route.fulfill({ body: COVER, contentType: "image/png" }),
  );
  return server;
}

/**
 * The page with the pack server's address set as an earlier script may set it.
 * @param {import("node:test").TestContext} t
 * @param {PageOptions} [options]
 */
const openDiscoverPage = (t, options = {}) =>
  openPage(t, {
    ...options,
    beforeLoad: () => {
      window.KQ_SERVER_URL = "https://packs.test";
    },
  });
/** @typedef {import("../support/browser.js").PageOptions} PageOptions */

/**
 * What the screen shows: the count, the status line and, for each card, its name and button.
 * @param {import("playwright-core").Page} page
 */
const shown = (page) =>
  page.evaluate(() => ({
    count: document.querySelector("#catalogueResultCount")?.textContent,
    status: document.querySelector("#catalogueStatus")?.textContent,
    cards: [...document.querySelectorAll("#catalogueGridArea .catalogue-card")].map(
      (card) => `${card.querySelector("h4")?.textContent}: ${card.querySelector("button")?.textContent}`,
    ),
    placeholder: document.querySelector("#catalogueGridArea > :not(.catalogue-card)")?.textContent?.trim(),
  }));

/**
 * @param {import("playwright-core").Page} page
 * @param {string} selector
 * @param {string} value
 */
async function choose(page, selector, value) {
  if (selector === "#catalogueSearch") await page.fill(selector, value);
  else await page.selectOption(selector, value);
}

test("Discover draws the catalogue it loaded once, with lists made from it, and filters it", async (t) => {
  const page = await openDiscoverPage(t);
  const server = await serveCatalogue(page, [
    entry("quiet-one", { name: "Quiet One", category: "Music", difficulty: "Hard", audience: ["Adults", "Teens"] }),
    entry("missing-cover", { name: "Zebra Night", category: "Animals", publishedAt: "2025-06-01" }),
    entry("hostile", { name: HOSTILE, description: HOSTILE, category: HOSTILE, isFeatured: true, featuredRank: 3 }),
    entry("default", { name: "Already Built In", isFeatured: true, featuredRank: 1, audience: [] }),
  ]);
  assert.deepEqual(await shown(page), { count: "0 packs", status: "", cards: [], placeholder: "Loading quiz packs…" });

  await page.evaluate(() => window.AppRouter.navigate("discover"));
  await page.waitForSelector(".catalogue-card");
  assert.deepEqual(await shown(page), {
    count: "4 packs",
    status: "",
    cards: [
      "Already Built In: ✓ In Your Library",
      `${HOSTILE}: ↓ Owned · Install`,
      "Zebra Night: ↓ Owned · Install",
      "Quiet One: ↓ Owned · Install",
    ],
    placeholder: undefined,
  });

  // A card, and entry text that holds markup, which stays text.
  const card = await page.evaluate(() => {
    const card = /** @type {HTMLElement} */ (document.querySelectorAll(".catalogue-card")[1]);
    const button = /** @type {HTMLButtonElement} */ (card.querySelector("button"));
    return {
      classes: card.className,
      parts: [...card.children].map((part) => part.className),
      badges: [...card.querySelectorAll(".poster-badge")].map((badge) => `${badge.className}: ${badge.textContent}`),
      pictures: [...card.querySelectorAll("img")].map((picture) => [picture.getAttribute("src"), picture.alt]),
      title: card.querySelector("h4")?.title,
      description: [card.querySelector("p")?.textContent, card.querySelector("p")?.title],
      meta: [...card.querySelectorAll(".poster-meta-bar span")].map((span) => span.textContent),
      button: [button.className, button.getAttribute("aria-label")],
      wasInjected: "wasInjected" in window,
    };
  });
  assert.deepEqual(card, {
    classes: "poster-card catalogue-card",
    parts: ["poster-cover-container", "poster-card-body", "poster-meta-bar", "poster-action-bar"],
    badges: [`poster-badge category: 🌐 ${HOSTILE}`, "poster-badge difficulty: 📶 Easy"],
    pictures: [
      [`${SERVER}/covers/hostile.png`, `${HOSTILE} cover`],
      ["assets/logo-dark.png", "KettleQuarry"],
    ],
    title: HOSTILE,
    description: [HOSTILE, HOSTILE],
    meta: ["❓ 40 Questions (4 Rounds)", "⭐ Featured"],
    button: ["catalogue-action owned", `Install owned pack ${HOSTILE}`],
    wasInjected: false,
  });
  await page.waitForSelector(".cover-unavailable");
  assert.deepEqual(
    await page.$$eval(".cover-unavailable", (covers) =>
      covers.map((cover) => cover.closest(".catalogue-card")?.querySelector("h4")?.textContent),
    ),
    ["Zebra Night"],
  );

  const options = await page.evaluate(() =>
    ["#catalogueCategory", "#catalogueDifficulty", "#catalogueAudience"].map((list) =>
      [.../** @type {HTMLSelectElement} */ (document.querySelector(list)).options].map((option) => option.text),
    ),
  );
  assert.deepEqual(options, [
    ["All categories", HOSTILE, "Animals", "General", "Music"],
    ["All difficulties", "Easy", "Hard"],
    ["All audiences", "Adults", "All Ages", "Teens"],
  ]);

  /** @type {[string, string, string, string[]][]} */
  const steps = [
    ["#catalogueAudience", "Teens", "1 pack", ["Quiet One"]],
    ["#catalogueAudience", "All Ages", "2 packs", [HOSTILE, "Zebra Night"]],
    ["#catalogueSort", "az", "2 packs", [HOSTILE, "Zebra Night"]],
    ["#catalogueSearch", "  ZEBRA  ", "1 pack", ["Zebra Night"]],
    ["#catalogueCategory", "Music", "0 packs", []],
  ];
  for (const [control, value, count, names] of steps) {
    await choose(page, control, value);
    const now = await shown(page);
    assert.deepEqual([now.count, now.cards.map((line) => line.split(": ")[0])], [count, names], `${control} ${value}`);
  }
  assert.deepEqual(
    await page.$eval(".catalogue-empty", (box) =>
      [...box.children].map((part) => `${part.tagName} ${part.textContent}`),
    ),
    ["H3 No quiz packs match", "P Try clearing a filter or using a broader search.", "BUTTON Clear filters"],
  );

  // A refresh that no longer offers the chosen category keeps the filter, with no choice shown in its list.
  server.publish([entry("quiet-one", { name: "Quiet One", category: "Rock" })]);
  server.hold = true;
  await page.click("#catalogueRetry");
  assert.deepEqual(await shown(page), {
    count: "0 packs",
    status: "Loading the latest quiz packs…",
    cards: [],
    placeholder: "Loading quiz packs…",
  });
  server.release?.();
  await page.waitForFunction(() => document.querySelector("#catalogueStatus")?.textContent === "");
  assert.equal(
    await page.$eval("#catalogueCategory", (list) => /** @type {HTMLSelectElement} */ (list).selectedIndex),
    -1,
  );
  assert.equal((await shown(page)).placeholder?.startsWith("No quiz packs match"), true);

  await page.click(".catalogue-empty button");
  const controls = await page.evaluate(() =>
    ["#catalogueSearch", "#catalogueCategory", "#catalogueDifficulty", "#catalogueAudience", "#catalogueSort"].map(
      (control) => /** @type {HTMLInputElement} */ (document.querySelector(control)).value,
    ),
  );
  assert.deepEqual(controls, ["", "", "", "", "featured"]);
  assert.deepEqual((await shown(page)).cards, ["Quiet One: ↓ Owned · Install"]);

  // Later visits only look at the library again.
  await page.evaluate(() => window.AppRouter.navigate("home"));
  await page.evaluate(() => window.AppRouter.navigate("discover"));
  assert.equal(server.requests, 2);

  // Without the desktop application an install has nothing to download with.
  await page.click(".catalogue-action.owned");
  assert.equal((await shown(page)).status, "");
  await page.evaluate(() => window.AppRouter.navigate("discover"));
  server.publish([entry("default", { name: "Already Built In" })]);
  await page.click("#catalogueRetry");
  await page.waitForSelector(".catalogue-action.installed");
  await page.click(".catalogue-action.installed");
  assert.equal(await page.evaluate(() => document.body.dataset.activeScreen), "library");
});

test("the status line tells the last catalogue shown offline from none at all", async (t) => {
  const stored = {
    etag: '"v1"',
    fetchedAt: "2025-01-01T00:00:00.000Z",
    payload: { schemaVersion: 1, packs: [entry("kept", { name: "Kept" })] },
  };
  /** @type {[Record<string, string>, string[]][]} */
  const cases = [
    [
      { "kettlequarry.catalogue.v1": JSON.stringify(stored) },
      ["Showing the last available catalogue while you are offline.", "1 pack", "Kept: ↓ Owned · Install"],
    ],
    [{}, ["The quiz catalogue is temporarily unavailable.", "0 packs", "No quiz packs match"]],
  ];
  for (const [keys, expected] of cases) {
    const page = await openDiscoverPage(t, { keys });
    await serveCatalogue(page, null);
    await page.evaluate(() => window.AppRouter.navigate("discover"));
    await page.waitForFunction(() => document.querySelector("#catalogueStatus")?.textContent !== "");
    const { status, count, cards, placeholder } = await shown(page);
    assert.deepEqual([status, count, cards[0] ?? placeholder?.slice(0, 19)], expected);
  }
});

/**
 * Stands in for the desktop application and the import after the page has started on the browser's store: the
 * download answers a path below pack-downloads, or fails with the sentence that the pack's id names, and the import
 * does what the pack's id says, a user's answer to the duplicate dialog included. Every call is logged.
 * @param {import("playwright-core").Page} page
 */
function standInForTheDesktop(page) {
  return page.evaluate(() => {
    /** @type {unknown[][]} */
    const calls = [];
    /** @param {string} id @param {string} name */
    const store = async (id, name) => {
      await window.quizStorage.saveQuiz(id, { name, questions: [] });
      return id;
    };
    /** @type {Record<string, () => Promise<string | null>>} */
    const imports = {
      stored: () => store("stored", "Stored"),
      failed: async () => null,
      "other-id": () => store("manifest-id", "Manifest"),
      cancelled: async () => null,
      replaced: () => store("replaced", "Replaced"),
      "kept-both": () => store("custom-1", "Kept Both (Copy 01)"),
    };
    /** @type {Record<string, string>} */
    const refusals = { unavailable: "The published quiz file is currently unavailable.", silent: "" };
    /** @type {(() => void) | null} */
    let releaseHeld = null;
    Object.assign(window, {
      calls,
      releaseHeld: () => releaseHeld?.(),
      NativeBridge: {
        invoke: async (/** @type {string} */ name, /** @type {{ packId: string }} */ args) => {
          calls.push([name, args.packId]);
          if (args.packId in refusals) throw refusals[args.packId];
          if (args.packId === "held") await new Promise((resolve) => (releaseHeld = () => resolve(undefined)));
          return `/data/pack-downloads/${args.packId}-1.2.0.kqquiz`;
        },
        fs: { remove: async (/** @type {string} */ path) => calls.push(["remove", path]) },
      },
      importAndSelectPack: async (/** @type {string} */ path, /** @type {unknown} */ options) => {
        calls.push(["import", path, options]);
        const packId = path.split("/").at(-1)?.replace("-1.2.0.kqquiz", "") ?? "";
        return (imports[packId] ?? imports.failed)();
      },
    });
  });
}

test("an install marks and reports only the pack that it stored, and removes the file it downloaded", async (t) => {
  const ids = ["stored", "failed", "other-id", "cancelled", "replaced", "kept-both", "unavailable", "silent"];
  const page = await openDiscoverPage(t);
  await serveCatalogue(
    page,
    ids.map((packId) => entry(packId, { name: `Pack ${packId}` })),
  );
  await page.evaluate(() => window.AppRouter.navigate("discover"));
  await page.waitForSelector(".catalogue-card");
  await standInForTheDesktop(page);
  const file = (/** @type {string} */ packId) => `/data/pack-downloads/${packId}-1.2.0.kqquiz`;
  const installed = "✓ In Your Library";
  const offered = "↓ Owned · Install";
  const notInstalled = "The downloaded pack could not be installed.";
  /** @type {[string, string, string, boolean][]} */
  const cases = [
    ["stored", "Pack stored is now installed in My Library.", installed, true],
    ["failed", notInstalled, offered, true],
    ["other-id", notInstalled, offered, true],
    ["cancelled", "Pack cancelled is already in your library.", installed, true],
    ["replaced", "Pack replaced is now installed in My Library.", installed, true],
    ["kept-both", "Pack kept-both is now installed in My Library.", installed, true],
    ["unavailable", "The published quiz file is currently unavailable.", offered, false],
    ["silent", "The quiz pack could not be installed.", offered, false],
  ];
  for (const [packId, status, button, isDownloaded] of cases) {
    // A pack of the user's own with the published pack's id, saved after its card was drawn: the import asks first.
    if (["cancelled", "replaced", "kept-both"].includes(packId)) {
      await page.evaluate((id) => window.quizStorage.saveQuiz(id, { name: "Mine", questions: [] }), packId);
    }
    const card = `.catalogue-card:has(h4[title="Pack ${packId}"])`;
    await page.click(`${card} button`);
    await page.waitForFunction(
      () => !document.querySelector("#catalogueStatus")?.textContent?.startsWith("Downloading and verifying"),
    );
    const outcome = await page.evaluate((card) => {
      const { calls } = /** @type {any} */ (window);
      return {
        status: document.querySelector("#catalogueStatus")?.textContent,
        button: document.querySelector(`${card} button`)?.textContent,
        calls: calls.splice(0),
      };
    }, card);
    const afterDownload = isDownloaded
      ? [
          ["import", file(packId), { official: true }],
          ["remove", file(packId)],
        ]
      : [];
    assert.deepEqual(outcome, { status, button, calls: [["download_owned_pack", packId], ...afterDownload] }, packId);
  }

  const library = await page.evaluate(async () =>
    Object.fromEntries(
      [...(await window.quizStorage.listQuizzes())]
        .filter(([, pack]) => pack.source !== "bundled")
        .map(([id, pack]) => [
          id,
          `${pack.name}, ${pack.source}${pack.isReadonly ? ", read-only" : ""}, ${pack.packVersion}`,
        ]),
    ),
  );
  assert.deepEqual(library, {
    stored: "Stored, official, read-only, 1.2.0",
    "manifest-id": "Manifest, local, 1.0.0",
    cancelled: "Mine, local, 1.0.0",
    replaced: "Replaced, official, read-only, 1.2.0",
    "kept-both": "Mine, local, 1.0.0",
    "custom-1": "Kept Both (Copy 01), official, read-only, 1.2.0",
  });
});

test("a card's install button stays disabled while its install runs", async (t) => {
  const page = await openDiscoverPage(t);
  await serveCatalogue(page, [entry("held", { name: "Held" }), entry("other", { name: "Other" })]);
  await page.evaluate(() => window.AppRouter.navigate("discover"));
  await page.waitForSelector(".catalogue-card");
  await standInForTheDesktop(page);

  await page.click('.catalogue-card:has(h4[title="Held"]) button');
  const during = await page.evaluate(() => {
    const buttons = [...document.querySelectorAll(".catalogue-action")];
    const seen = {
      disabled: buttons.map((button) => /** @type {HTMLButtonElement} */ (button).disabled),
      status: document.querySelector("#catalogueStatus")?.textContent,
    };
    for (const button of buttons) /** @type {HTMLButtonElement} */ (button).click();
    return seen;
  });
  assert.deepEqual(during, { disabled: [true, false], status: "Downloading and verifying Held…" });
  await page.evaluate(() => /** @type {any} */ (window).releaseHeld());
  await page.waitForFunction(
    () => !(/** @type {HTMLButtonElement} */ (document.querySelector(".catalogue-action")).disabled),
  );
  const downloads = await page.evaluate(() =>
    /** @type {any} */ (window).calls.filter((/** @type {string[]} */ call) => call[0] === "download_owned_pack"),
  );
  assert.deepEqual(downloads, [
    ["download_owned_pack", "held"],
    ["download_owned_pack", "other"],
  ]);
});
