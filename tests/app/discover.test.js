/**
 * The online catalogue, the pack download and the release check in the real window, against the tests' own pack
 * server on loopback, which sends no CORS headers.
 */
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import path from "node:path";
import { test } from "node:test";
import { launchApp, newProfile, pause } from "../support/app.js";
import { waitForWindow, xdotool } from "../support/desktop.js";
import { launchQuiz } from "../support/game.js";
import { makePackage, pagePicture, sha256, startPackServer } from "../support/pack-server.js";
import { untilScreen } from "../support/screens.js";

/** @typedef {import("../support/app.js").App} App */
/** @typedef {import("../support/pack-server.js").PackServer} PackServer */
/** @typedef {import("../support/pack-server.js").PublishedPack} PublishedPack */

const HOSTILE_NAME = "Tags & <b>Tricks</b>";
const HOSTILE_TEXT = '<img src=x onerror="window.wasInjected = true"> stays text.';

/**
 * A published pack of two rounds with a cover, as the server lists it and as its package holds it.
 * @param {string} packId
 * @param {Record<string, unknown>} fields
 * @param {string} [cover] a picture under page/assets; without one the cover is missing on the server
 * @returns {PublishedPack}
 */
function published(packId, fields, cover) {
  const entry = {
    packId,
    packVersion: "1.2.0",
    name: packId,
    description: "A pack.",
    author: "KettleQuarry",
    category: "General Knowledge",
    difficulty: "Medium",
    audience: ["Adults"],
    tags: [],
    questionCount: 4,
    roundCount: 2,
    isFeatured: false,
    featuredRank: null,
    publishedAt: "2025-01-01",
    ...fields,
  };
  /** @type {Record<string, Uint8Array>} */
  const media = cover ? { "cover.png": pagePicture(cover) } : {};
  const quiz = { description: entry.description, category: entry.category, coverImage: cover ? "media/cover.png" : "" };
  const file = makePackage({ id: packId, name: entry.name, packVersion: "1.2.0", media, quiz });
  return { entry, file, cover };
}

const CATALOGUE = [
  published(
    "pub-classics",
    {
      name: "Pub Classics",
      description: "The rounds that every good pub quiz night comes back to: capitals, firsts and famous faces.",
      tags: ["pub", "classic"],
      isFeatured: true,
      featuredRank: 1,
      publishedAt: "2025-03-01",
    },
    "cover_pub_trivia.png",
  ),
  published(
    "science-night",
    {
      name: "Science Night",
      description: "From atoms to galaxies, with a round on famous experiments.",
      category: "Science",
      difficulty: "Hard",
      audience: ["Adults", "Teens"],
      tags: ["space", "chemistry"],
      isFeatured: true,
      featuredRank: 2,
      publishedAt: "2025-04-12",
    },
    "cover_science_nature.png",
  ),
  published(
    "rewind-90s",
    {
      name: "Rewind: The 90s",
      description: "Hits, one-hit wonders and the charts of a loud decade.",
      category: "Music",
      tags: ["charts"],
      publishedAt: "2025-06-20",
    },
    "cover_music_rewind.png",
  ),
  published(
    "pop-culture-2025",
    {
      name: "Pop Culture 2025",
      description: "Films, series and the moments that everybody talked about at night.",
      category: "Pop Culture",
      difficulty: "Easy",
      audience: ["Teens", "Adults"],
      tags: ["film", "tv"],
      publishedAt: "2025-05-02",
    },
    "cover_pop_culture.png",
  ),
  published(
    "family-fun-friday",
    {
      name: "Family Fun Friday",
      description: "Animals, food and riddles for players of every age.",
      category: "Family",
      difficulty: "Easy",
      audience: ["All Ages", "Kids"],
      tags: ["riddles"],
      publishedAt: "2025-02-14",
    },
    "packs/media/family-fun/cover-family-fun.png",
  ),
  published("tags-and-tricks", {
    name: HOSTILE_NAME,
    description: HOSTILE_TEXT,
    category: "Puzzles",
    difficulty: "Hard",
    tags: ["<script>"],
    publishedAt: "2025-01-05",
  }),
];

/**
 * Waits until the test's own function answers something true.
 * @param {() => unknown} check
 */
async function eventually(check) {
  for (const deadline = Date.now() + 20_000; !check(); ) {
    if (Date.now() > deadline) throw new Error(`Still waiting for ${check}`);
    await pause(50);
  }
}

/**
 * Starts the application on a profile that reaches the server, and waits for the Home screen.
 * @param {import("node:test").TestContext} t
 * @param {PackServer | null} server
 * @param {{ profile?: import("../support/app.js").Profile, appearance?: string }} [options]
 */
async function launchOn(t, server, { profile = newProfile(), appearance = "light" } = {}) {
  if (server) Object.assign(profile.env, server.env);
  const app = await launchApp(t, { profile });
  await untilScreen(app, "home");
  await app.run((mode) => window.AppearanceService.setAppearance(mode), appearance);
  return app;
}

/**
 * What Discover shows: the count, the status line, and each card's name and button.
 * @param {App} app
 */
const discoverShows = (app) =>
  app.run(() => ({
    count: document.querySelector("#catalogueResultCount")?.textContent,
    status: document.querySelector("#catalogueStatus")?.textContent,
    cards: [...document.querySelectorAll("#catalogueGridArea .catalogue-card")].map(
      (card) => `${card.querySelector("h4")?.textContent}: ${card.querySelector("button")?.textContent}`,
    ),
  }));

/**
 * Screenshots in both appearances, in that order, leaving the window dark.
 * @param {App} app
 * @param {string} name
 */
async function screenshotsOf(app, name) {
  for (const mode of ["light", "dark"]) {
    await app.run((mode) => window.AppearanceService.setAppearance(mode), mode);
    await app.screenshot(`discover-${name}-${mode}`);
  }
}

/** @param {App} app */
const downloadedFiles = (app) => {
  const folder = path.join(app.dataFolder, "pack-downloads");
  return existsSync(folder) ? readdirSync(folder) : [];
};

/** @param {string} name the card's title */
const installButtonOf = (name) => `.catalogue-card:has(h4[title="${name}"]) .catalogue-action`;

/**
 * Installs a pack from its card and answers the status line once the install has ended.
 * @param {App} app
 * @param {string} name
 */
async function installFromCard(app, name) {
  await app.click(installButtonOf(name));
  return app.until(() => {
    const status = document.querySelector("#catalogueStatus")?.textContent ?? "";
    return !status.startsWith("Downloading and verifying") && status;
  });
}

test("browse, search, filter and sort the catalogue, install a pack and play it", async (t) => {
  const server = await startPackServer({ packs: CATALOGUE });
  t.after(() => server.stop());
  const app = await launchOn(t, server);

  const releaseCatalogue = server.hold("/api/v1/catalogue/packs");
  await app.click('.nav-item[data-route="discover"]');
  await untilScreen(app, "discover");
  await screenshotsOf(app, "loading");
  releaseCatalogue();
  await app.until(() => document.querySelector(".catalogue-card"));
  // The covers come from the server too, with no CORS header either.
  const covers = await app.until(async () => {
    const pictures = /** @type {HTMLImageElement[]} */ ([
      ...document.querySelectorAll("#catalogueGridArea .poster-cover-container img"),
    ]);
    if (!pictures.every((picture) => picture.complete)) return null;
    await new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));
    return pictures.map((picture) => (picture.naturalWidth > 0 ? "shown" : "missing"));
  });
  assert.deepEqual(covers, ["shown", "shown", "shown", "shown", "shown", "missing"]);
  assert.deepEqual(await discoverShows(app), {
    count: "6 packs",
    status: "",
    cards: [
      "Pub Classics: ↓ Owned · Install",
      "Science Night: ↓ Owned · Install",
      "Rewind: The 90s: ↓ Owned · Install",
      "Pop Culture 2025: ↓ Owned · Install",
      "Family Fun Friday: ↓ Owned · Install",
      `${HOSTILE_NAME}: ↓ Owned · Install`,
    ],
  });
  const hostile = await app.run(() => {
    const card = [...document.querySelectorAll(".catalogue-card")].at(-1);
    return {
      injected: "wasInjected" in window,
      description: card?.querySelector("p")?.textContent,
      pictures: card?.querySelectorAll("img").length,
      unavailable: card?.querySelector(".poster-cover-container")?.classList.contains("cover-unavailable"),
    };
  });
  assert.deepEqual(hostile, { injected: false, description: HOSTILE_TEXT, pictures: 2, unavailable: true });
  await screenshotsOf(app, "catalogue");

  // Typed into the search field as a user types.
  await app.click("#catalogueSearch");
  const host = await waitForWindow("^KettleQuarry Trivia Host$");
  await xdotool("type", "--window", host, "--delay", "20", "  NIGHT ");
  await app.until(() => document.querySelector("#catalogueResultCount")?.textContent === "3 packs");
  assert.deepEqual((await discoverShows(app)).cards, [
    "Pub Classics: ↓ Owned · Install",
    "Science Night: ↓ Owned · Install",
    "Pop Culture 2025: ↓ Owned · Install",
  ]);
  await screenshotsOf(app, "search");

  /** @param {string} list @param {string} value */
  const choose = (list, value) =>
    app.run(
      (list, value) => {
        const control = /** @type {HTMLSelectElement} */ (document.querySelector(list));
        control.value = value;
        control.dispatchEvent(new Event("change"));
      },
      list,
      value,
    );
  await choose("#catalogueSort", "newest");
  assert.deepEqual((await discoverShows(app)).cards, [
    "Pop Culture 2025: ↓ Owned · Install",
    "Science Night: ↓ Owned · Install",
    "Pub Classics: ↓ Owned · Install",
  ]);
  await choose("#catalogueAudience", "Teens");
  assert.deepEqual((await discoverShows(app)).count, "2 packs");
  await choose("#catalogueDifficulty", "Medium");
  assert.deepEqual(await discoverShows(app), { count: "0 packs", status: "", cards: [] });
  await screenshotsOf(app, "no-match");
  await app.click(".catalogue-empty button");
  await choose("#catalogueSort", "az");
  assert.deepEqual(
    (await discoverShows(app)).cards.map((/** @type {string} */ card) => card.split(":")[0]),
    ["Family Fun Friday", "Pop Culture 2025", "Pub Classics", "Rewind", "Science Night", HOSTILE_NAME.split(":")[0]],
  );
  await choose("#catalogueSort", "featured");
  await choose("#catalogueCategory", "General Knowledge");
  assert.deepEqual((await discoverShows(app)).cards, ["Pub Classics: ↓ Owned · Install"]);

  // The install: its button waits while the download runs, then the card leads to the library.
  const releaseDownload = server.hold("/api/player/quiz-packs/pub-classics/download");
  await app.click(installButtonOf("Pub Classics"));
  await app.until(() => document.querySelector("#catalogueStatus")?.textContent?.startsWith("Downloading"));
  assert.equal(
    await app.run(
      (button) => /** @type {HTMLButtonElement} */ (document.querySelector(button)).disabled,
      installButtonOf("Pub Classics"),
    ),
    true,
  );
  await screenshotsOf(app, "installing");
  releaseDownload();
  await app.until(() => document.querySelector("#catalogueStatus")?.textContent?.endsWith("My Library."));
  assert.deepEqual(await discoverShows(app), {
    count: "1 pack",
    status: "Pub Classics is now installed in My Library.",
    cards: ["Pub Classics: ✓ In Your Library"],
  });
  await screenshotsOf(app, "installed");
  assert.deepEqual(downloadedFiles(app), []);
  const stored = await app.run(async () => {
    const pack = (await window.quizStorage.listQuizzes()).get("pub-classics");
    return [
      pack?.name,
      pack?.source,
      pack?.isReadonly,
      pack?.packVersion,
      localStorage.getItem("triviaNight.activePackId"),
    ];
  });
  assert.deepEqual(stored, ["Pub Classics", "official", true, "1.2.0", "pub-classics"]);

  // And play it, from the card in the library.
  await app.click(installButtonOf("Pub Classics"));
  await untilScreen(app, "library");
  await app.until(() => document.querySelector('#libraryGridArea [data-pack-id="pub-classics"]'));
  await app.click('#libraryGridArea [data-pack-id="pub-classics"] [data-action="play"]');
  await app.until(() => document.querySelector("#setupQuizTitle")?.textContent === "Pub Classics");
  await launchQuiz(app);
  await app.click("#startButton");
  const question = await app.until(() => document.querySelector("#questionText")?.textContent);
  assert.equal(question, "Pub Classics: round 1, question 1?");
  await app.screenshot("discover-installed-pack-playing");
});

test("a 304 confirms the stored catalogue, which shows after a restart while the server is down", async (t) => {
  const server = await startPackServer({ packs: CATALOGUE.slice(0, 3) });
  t.after(() => server.stop());
  const app = await launchOn(t, server);
  await app.click('.nav-item[data-route="discover"]');
  await app.until(() => document.querySelector(".catalogue-card"));
  await app.click("#catalogueRetry");
  await app.until(() => document.querySelector(".catalogue-card"));
  await eventually(() => server.requestsFor("/api/v1/catalogue/packs")[1]?.status);
  const [first, second] = server.requestsFor("/api/v1/catalogue/packs");
  const etag = JSON.parse(await app.run(() => localStorage.getItem("kettlequarry.catalogue.v1") ?? "{}")).etag;
  assert.match(etag, /^"[0-9a-f]{16}"$/);
  assert.deepEqual(
    [first.status, first.headers["if-none-match"], second.status, second.headers["if-none-match"]],
    [200, undefined, 304, etag],
  );
  assert.deepEqual(await discoverShows(app), {
    count: "3 packs",
    status: "",
    cards: [
      "Pub Classics: ↓ Owned · Install",
      "Science Night: ↓ Owned · Install",
      "Rewind: The 90s: ↓ Owned · Install",
    ],
  });
  await app.close();

  await server.stop();
  const again = await launchOn(t, null, { profile: app.profile });
  await again.click('.nav-item[data-route="discover"]');
  await again.until(() => document.querySelector("#catalogueStatus")?.textContent);
  assert.deepEqual(await discoverShows(again), {
    count: "3 packs",
    status: "Showing the last available catalogue while you are offline.",
    cards: [
      "Pub Classics: ↓ Owned · Install",
      "Science Night: ↓ Owned · Install",
      "Rewind: The 90s: ↓ Owned · Install",
    ],
  });
  await again.until(() => document.querySelectorAll(".cover-unavailable").length === 3);
  await screenshotsOf(again, "offline");

  // A download while the server is down says so, and leaves nothing.
  assert.equal(
    await installFromCard(again, "Science Night"),
    "Could not connect to KettleQuarry. Check your internet connection and try again.",
  );
  assert.deepEqual(downloadedFiles(again), []);
});

test("the update banner on Home: its link, its dismissal and the status line in Settings", async (t) => {
  const server = await startPackServer({
    release: {
      updateAvailable: true,
      latestVersion: "1.1.0",
      title: "Team names on the leaderboard",
      required: false,
      downloadPageUrl: "https://kettlequarry.example/download/1.1.0",
    },
  });
  t.after(() => server.stop());
  const app = await launchOn(t, server);
  await app.until(() => !(/** @type {HTMLElement} */ (document.querySelector("#appUpdateBanner")).hidden));
  assert.deepEqual(
    server.requestsFor("/api/v1/app-releases/latest").map((request) => request.query),
    [{ platform: "linux", arch: "x86_64", edition: "all", currentVersion: "1.0.4" }],
  );
  assert.deepEqual(
    await app.run(() => [
      document.querySelector("#appUpdateBannerTitle")?.textContent,
      document.querySelector("#appUpdateBannerText")?.textContent,
    ]),
    ["A KettleQuarry update is available", "Version 1.1.0: Team names on the leaderboard"],
  );
  await screenshotsOf(app, "update-banner");

  await app.click("#appUpdateDownloadBtn");
  await eventually(() => app.openedAddresses().length);
  assert.deepEqual(app.openedAddresses(), ["https://kettlequarry.example/download/1.1.0"]);
  await app.click("#appUpdateDismissBtn");
  assert.equal(
    await app.run(() => /** @type {HTMLElement} */ (document.querySelector("#appUpdateBanner")).hidden),
    true,
  );

  await app.click('.nav-item[data-route="settings"]');
  assert.deepEqual(
    await app.run(() => [
      document.querySelector("#settingsAppVersion")?.textContent,
      document.querySelector("#updateCheckStatus")?.textContent,
    ]),
    ["1.0.4", "Version 1.1.0 is available."],
  );
  await screenshotsOf(app, "update-settings");
  await app.close();

  // The next start, within a day, asks nothing by itself and shows no banner for the dismissed version.
  const again = await launchOn(t, server, { profile: app.profile });
  await again.click('.nav-item[data-route="settings"]');
  await again.click("#checkForUpdatesBtn");
  await again.until(() => document.querySelector("#updateCheckStatus")?.textContent === "Version 1.1.0 is available.");
  await pause(3000);
  assert.equal(server.requestsFor("/api/v1/app-releases/latest").length, 2);
  await again.click('.nav-item[data-route="home"]');
  assert.equal(
    await again.run(() => /** @type {HTMLElement} */ (document.querySelector("#appUpdateBanner")).hidden),
    true,
  );
});

test("an install that meets a pack of the user's own with its id locks only what the user chose to install", async (t) => {
  const server = await startPackServer({ packs: CATALOGUE.slice(0, 3) });
  t.after(() => server.stop());
  const app = await launchOn(t, server);
  await app.click('.nav-item[data-route="discover"]');
  await app.until(() => document.querySelector(".catalogue-card"));
  const mine = "Mine, local";
  const copy = "Science Night (Copy 01), official, read-only, 1.2.0";

  const afterCancel = { "pub-classics": mine };
  const afterKeepBoth = { ...afterCancel, "science-night": mine, copy };
  const afterReplace = { ...afterKeepBoth, "rewind-90s": "Rewind: The 90s, official, read-only, 1.2.0" };
  /** @type {[string, string, string, string, Record<string, string>][]} */
  const choices = [
    ["pub-classics", "Pub Classics", "#duplicateCancelBtn", "Pub Classics is already in your library.", afterCancel],
    [
      "science-night",
      "Science Night",
      "#duplicateKeepBothBtn",
      "Science Night is now installed in My Library.",
      afterKeepBoth,
    ],
    [
      "rewind-90s",
      "Rewind: The 90s",
      "#duplicateReplaceBtn",
      "Rewind: The 90s is now installed in My Library.",
      afterReplace,
    ],
  ];
  for (const [packId, name, choice, status, library] of choices) {
    // Saved after the card was drawn, as a pack imported from a file meanwhile would be.
    await app.run((id) => window.quizStorage.saveQuiz(id, { name: "Mine", questions: [] }), packId);
    await app.click(installButtonOf(name));
    await app.until(() => !(/** @type {HTMLElement} */ (document.querySelector("#duplicateModalOverlay")).hidden));
    if (packId === "pub-classics") await screenshotsOf(app, "duplicate-dialog");
    await app.click(choice);
    await app.until((status) => document.querySelector("#catalogueStatus")?.textContent === status, status);
    const stored = await app.run(async () =>
      Object.fromEntries(
        [...(await window.quizStorage.listQuizzes())]
          .filter(([, pack]) => pack.source !== "bundled")
          .map(([id, pack]) => [
            id.startsWith("custom-") ? "copy" : id,
            [pack.name, pack.source, pack.isReadonly && "read-only", pack.source === "official" && pack.packVersion]
              .filter(Boolean)
              .join(", "),
          ]),
      ),
    );
    assert.deepEqual(stored, library, packId);
    assert.deepEqual(downloadedFiles(app), [], packId);
  }
});

test("each bad download says its sentence on the card's screen and leaves no file behind", async (t) => {
  const file = makePackage({ id: "pack", name: "Pack" });
  const digest = sha256(file);
  /** @type {[string, import("../support/pack-server.js").DownloadAnswer, string][]} */
  const faults = [
    [
      "another digest",
      { headers: { "x-content-sha256": sha256(Buffer.from("other")) } },
      "The downloaded quiz pack failed its integrity check.",
    ],
    ["a body cut short", { cutShort: true }, "The quiz pack download was interrupted."],
    ["no checksum", { headers: { "x-content-sha256": null } }, "The server did not provide a valid package checksum."],
    [
      "63 hex digits",
      { headers: { "x-content-sha256": digest.slice(1) } },
      "The server did not provide a valid package checksum.",
    ],
    [
      "a checksum that is not hex",
      { headers: { "x-content-sha256": `z${digest.slice(1)}` } },
      "The server did not provide a valid package checksum.",
    ],
    ["no version", { headers: { "x-pack-version": null } }, "The server did not provide a valid package version."],
    [
      "a version with a space",
      { headers: { "x-pack-version": "1.0 beta" } },
      "The server did not provide a valid package version.",
    ],
    [
      "a version of 41 characters",
      { headers: { "x-pack-version": "1".repeat(41) } },
      "The server did not provide a valid package version.",
    ],
    [
      "a version beyond ASCII",
      { headers: { "x-pack-version": "1.0\u00e9" } },
      "The server did not provide a valid package version.",
    ],
    ["a 404", { status: 404 }, "The published quiz file is currently unavailable."],
    ["a 401", { status: 401 }, "The quiz pack could not be downloaded. Please try again."],
    ["a 403", { status: 403 }, "The quiz pack could not be downloaded. Please try again."],
    ["a 500", { status: 500 }, "The quiz pack could not be downloaded. Please try again."],
    [
      "a package that is no package",
      { body: Buffer.from("not a zip"), headers: { "x-content-sha256": sha256(Buffer.from("not a zip")) } },
      "The downloaded pack could not be installed.",
    ],
  ];
  const packs = faults.map(([what, download], index) => {
    const packId = `fault-${index + 1}`;
    return { ...published(packId, { name: what }), file: makePackage({ id: packId, name: what }), download };
  });
  const server = await startPackServer({ packs });
  t.after(() => server.stop());
  const app = await launchOn(t, server);
  // The import of a file that is no package tells the user itself, in an alert, which the shell shows without waiting.
  await app.click('.nav-item[data-route="discover"]');
  await app.until(() => document.querySelector(".catalogue-card"));
  for (const [what, , sentence] of faults) {
    assert.equal(await installFromCard(app, what), sentence, what);
    assert.deepEqual(downloadedFiles(app), [], what);
  }
  await app.run(() => document.querySelector("#catalogueStatus")?.scrollIntoView({ block: "center" }));
  await screenshotsOf(app, "install-failed");
});

test("a download that can't reach its server, or trust it, or write its folder says so", async (t) => {
  const server = await startPackServer({ packs: CATALOGUE.slice(0, 2) });
  t.after(() => server.stop());
  const stranger = await startPackServer({ packs: CATALOGUE.slice(0, 2) });
  t.after(() => stranger.stop());
  const closed = await unusedPort();
  const connect = "Could not connect to KettleQuarry. Check your internet connection and try again.";

  /** @type {[string, string, string][]} */
  const elsewhere = [
    ["a refused connection", `https://127.0.0.1:${closed}`, connect],
    ["a certificate that nobody trusts", stranger.origin, connect],
  ];
  for (const [what, address, sentence] of elsewhere) {
    const profile = newProfile();
    Object.assign(profile.env, server.env, { KQ_SERVER_URL: address });
    const app = await launchOn(t, null, { profile });
    await app.click('.nav-item[data-route="discover"]');
    await app.until(() => document.querySelector(".catalogue-card"));
    assert.equal(await installFromCard(app, "Pub Classics"), sentence, what);
    assert.deepEqual(downloadedFiles(app), [], what);
    await app.close();
  }

  const app = await launchOn(t, server);
  await app.click('.nav-item[data-route="discover"]');
  await app.until(() => document.querySelector(".catalogue-card"));
  const folder = path.join(app.dataFolder, "pack-downloads");
  const staging = `science-night-${sha256(CATALOGUE[1].file)}.part`;
  mkdirSync(path.join(folder, staging), { recursive: true });
  assert.equal(await installFromCard(app, "Science Night"), "Failed to create the temporary package file.");
  assert.deepEqual(downloadedFiles(app), [staging]);
  rmSync(folder, { recursive: true });
  writeFileSync(folder, "a file where the folder goes");
  assert.equal(await installFromCard(app, "Pub Classics"), "Failed to prepare the package download folder.");
});

test("downloads of one pack at once each end with the whole, verified file", async (t) => {
  const big = { ...CATALOGUE[0], file: Buffer.concat([CATALOGUE[0].file, Buffer.alloc(8 * 1024 * 1024, 7)]) };
  const server = await startPackServer({ packs: [big] });
  t.after(() => server.stop());
  const app = await launchOn(t, server);
  const digests = await app.run(async () => {
    const bridge = /** @type {NativeBridge} */ (window.NativeBridge);
    /** @param {Uint8Array} bytes */
    const hex = async (bytes) =>
      [...new Uint8Array(await crypto.subtle.digest("SHA-256", /** @type {Uint8Array<ArrayBuffer>} */ (bytes)))]
        .map((byte) => byte.toString(16).padStart(2, "0"))
        .join("");
    const download = async () => {
      const file = await bridge.invoke("download_owned_pack", { packId: "pub-classics" });
      return [file.split("/").at(-1), await hex(await bridge.fs.readFile(file))];
    };
    return Promise.all([download(), download(), download()]);
  });
  const whole = ["pub-classics-1.2.0.kqquiz", sha256(big.file)];
  assert.deepEqual(digests, [whole, whole, whole]);
  assert.deepEqual(downloadedFiles(app), ["pub-classics-1.2.0.kqquiz"]);
});

test("with no network at all the application starts and works, and Discover says the catalogue is away", async (t) => {
  // A server that takes connections and never answers, as a network that swallows them does.
  const silent = createServer(() => {});
  await new Promise((resolve) => silent.listen(0, "127.0.0.1", () => resolve(undefined)));
  t.after(() => silent.close());
  const address = silent.address();
  const origin = `https://127.0.0.1:${typeof address === "object" && address ? address.port : 0}`;
  const profile = newProfile();
  Object.assign(profile.env, {
    KQ_TEST_TRUSTED_ORIGIN: origin,
    KQ_TEST_PAGE_SERVER_URL: origin,
    KQ_SERVER_URL: origin,
  });
  const app = await launchOn(t, null, { profile });

  // The release check waits on its answer without holding up the page.
  await pause(3000);
  await app.click('.nav-item[data-route="library"]');
  await app.until(() => document.querySelector('#libraryGridArea [data-pack-id="default"]'));
  await app.click('#libraryGridArea [data-pack-id="default"] [data-action="play"]');
  await untilScreen(app, "setup");
  await launchQuiz(app);
  await app.click("#startButton");
  await app.until(() => document.querySelector("#questionText")?.textContent);

  await app.run(() => window.AppRouter.navigate("discover"));
  await app.until(() => document.querySelector("#catalogueStatus")?.textContent);
  assert.deepEqual(await discoverShows(app), {
    count: "0 packs",
    status: "The quiz catalogue is temporarily unavailable.",
    cards: [],
  });
  await screenshotsOf(app, "unavailable");
});

/** @returns {Promise<number>} a port of 127.0.0.1 that nothing listens on */
function unusedPort() {
  return new Promise((resolve) => {
    const probe = createServer();
    probe.listen(0, "127.0.0.1", () => {
      const address = probe.address();
      probe.close(() => resolve(typeof address === "object" && address ? address.port : 0));
    });
  });
}
