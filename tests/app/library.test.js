/**
 * The pack library in the real window: packs go to disk with their pictures and sounds, out as packages and back in,
 * packages of other tools play, and the packs of earlier versions come over from the web view's database.
 */
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { unzipSync } from "fflate";
import { launchApp, newProfile } from "../support/app.js";
import { chooseInFileDialog, saveInFileDialog } from "../support/desktop.js";
import { publishInPage } from "../support/page-modules.js";

const ASSETS = new URL("../../page/assets/", import.meta.url).pathname;
const PICTURE = "assets/packs/media/family-fun/r02-q02-duck-footprint.png";
const CLIP = "assets/packs/media/family-fun/r03-q04-popcorn.wav";
const COVER = "assets/packs/media/family-fun/cover-family-fun.png";

/** The first reading stage of a package, which the import pipeline will run, for `installFrom`. */
const READER = { "page/storage/package-reader.js": ["readPackage"] };

/** @typedef {import("../support/app.js").App} App */

/**
 * Every file below a folder, by its path from there.
 * @param {string} folder
 * @returns {Map<string, Buffer>}
 */
function filesBelow(folder) {
  const files = new Map();
  for (const entry of readdirSync(folder, { recursive: true, withFileTypes: true })) {
    if (entry.isFile()) {
      const file = path.join(entry.parentPath, entry.name);
      files.set(path.relative(folder, file), readFileSync(file));
    }
  }
  return new Map([...files].sort(([first], [second]) => first.localeCompare(second)));
}

/**
 * Keeps the errors that the page does not catch from now on, and answers a function that answers them.
 * @param {App} app
 */
async function watchForErrors(app) {
  await app.run(() => {
    const page = /** @type {any} */ (window);
    page.uncaught = [];
    window.addEventListener("error", (event) => page.uncaught.push(String(event.error?.stack ?? event.message)));
    window.addEventListener("unhandledrejection", (event) => page.uncaught.push(String(event.reason?.stack)));
  });
  return () => app.run(() => /** @type {any} */ (window).uncaught);
}

/**
 * Picks a package in the real open dialog and installs it as the import pipeline does.
 * @param {App} app
 * @param {string} file
 */
async function installPicked(app, file) {
  const picked = app.run(() =>
    window.NativeBridge?.dialog.open({
      title: "Import Quiz Pack",
      filters: [{ name: "Pack", extensions: ["kqquiz"] }],
    }),
  );
  await chooseInFileDialog("Import Quiz Pack", file);
  return installFrom(app, await picked);
}

/**
 * @param {App} app on which `READER` is published
 * @param {string} file a path that the page may read
 */
function installFrom(app, file) {
  return app.run(async (chosen) => {
    const { name, files } = await /** @type {any} */ (window).readPackage(chosen);
    return window.quizStorage.saveKQQuizFromFiles(null, files, name);
  }, file);
}

/**
 * Shows a screen and waits for an element of it, drawn from the listing.
 * @param {App} app
 * @param {string} screen
 * @param {string} selector
 */
async function showScreen(app, screen, selector) {
  await app.run(
    async (name, wanted) => {
      window.AppRouter.navigate(name);
      for (let waited = 0; !document.querySelector(wanted); waited++) {
        if (waited > 100) throw new Error(`${wanted} is not on ${name}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    },
    screen,
    selector,
  );
}

/** What to press on each screen of a quiz without teams, to go on. */
const NEXT_STEP = {
  setup: ["#runQuizButton"],
  welcome: ["#startButton"],
  question: ["#nextButton"],
  break: ["#showAnswersButton"],
  answers: ["#revealAllButton", "#continueButton"],
};

/**
 * What the question on screen shows once its picture or clip has loaded: "picture", "clip", "text", or what failed.
 * @param {App} app
 */
const questionShown = (app) =>
  app.run(async () => {
    const { media, music, audio } = window.el;
    const picture = media.querySelector("img");
    for (let waited = 0; waited < 100; waited++) {
      if (!media.hidden) {
        if (picture?.complete) {
          if (picture.naturalWidth === 0) return "a broken picture";
          // Painted, for the screenshot.
          await picture.decode();
          await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
          return "picture";
        }
        if (!picture) return "no picture";
      } else if (!music.hidden) {
        if (audio.readyState >= HTMLMediaElement.HAVE_METADATA) return "clip";
        if (audio.error) return "a broken clip";
      } else return "text";
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return "media that never loaded";
  });

/**
 * The file name of the cover that the setup screen shows, once it has loaded, or what went wrong.
 * @param {App} app
 */
const coverShown = (app) =>
  app.run(async () => {
    const cover = window.el.setupCoverImg;
    // One that fails is hidden in favour of the placeholder.
    const isSettled = () => cover.hidden || (cover.complete && cover.naturalWidth > 0);
    for (let waited = 0; !isSettled() && waited < 100; waited++)
      await new Promise((resolve) => setTimeout(resolve, 50));
    if (cover.hidden) return "no cover";
    if (!isSettled()) return "a broken cover";
    return cover.src.startsWith("data:") ? "a data: URI" : decodeURIComponent(cover.src).split("/").at(-1);
  });

/**
 * Plays a pack from its card's Play, as `playThrough` does. The setup screen shows at once and fills once the pack has
 * loaded, which makes it the active pack.
 * @param {App} app
 * @param {string} card
 * @param {string} name of the screenshots
 */
async function playFromCard(app, card, name) {
  await app.click(`${card} [data-action="play"]`);
  await app.run(
    async (id) => {
      for (let waited = 0; localStorage.getItem("triviaNight.activePackId") !== id; waited++) {
        if (waited > 200) throw new Error(`${id} never became the active pack`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    },
    card.match(/data-pack-id="([^"]+)"/)?.[1],
  );
  return playThrough(app, name);
}

/**
 * Plays the pack on the setup screen from the welcome to the final screen, as the host does, and answers the screens
 * that it passed, each question as what it showed, with a screenshot of each.
 * @param {App} app
 * @param {string} name of the screenshots
 */
async function playThrough(app, name) {
  const screens = [];
  const screenNow = () => app.run(() => document.body.dataset.activeScreen);
  for (let screen = await screenNow(), step = 0; screen !== "final"; step++) {
    assert.ok(step < 100 && screen in NEXT_STEP, `stuck on ${screen}`);
    if (screen === "question") {
      screens.push(await questionShown(app));
      await app.screenshot(`${name}-${step}`);
    } else if (screen === "setup") screens.push(`setup with ${await coverShown(app)}`);
    else screens.push(screen);
    for (const button of NEXT_STEP[/** @type {keyof NEXT_STEP} */ (screen)]) await app.click(button);
    screen = await screenNow();
  }
  return screens;
}

test("a pack with a picture, a clip and a cover is saved, exported, deleted and installed again whole", async (t) => {
  const profile = newProfile();
  const app = await launchApp(t, { profile });
  await publishInPage(app, READER);
  await app.run(
    async (picture, clip, cover) => {
      const picked = async (/** @type {string} */ asset, /** @type {string} */ name) =>
        new File([await (await fetch(asset)).arrayBuffer()], name);
      await window.quizStorage.saveQuiz("night-out", {
        name: "Night Out",
        _tempCoverFile: await picked(cover, "Our cover.png"),
        questions: [
          {
            round: 1,
            type: "image",
            question: "Whose print?",
            answer: "A duck",
            media: "",
            _tempFile: await picked(picture, "print.png"),
          },
          {
            round: 1,
            type: "music",
            question: "What pops?",
            answer: "Popcorn",
            media: "",
            _tempFile: await picked(clip, "pop.wav"),
          },
        ],
      });
    },
    PICTURE,
    CLIP,
    COVER,
  );
  const folder = path.join(app.dataFolder, "quizzes", "night-out");
  const saved = filesBelow(folder);
  assert.deepEqual(
    [...saved.keys()],
    ["manifest.json", "media/cover_Our_cover.png", "media/pop.wav", "media/print.png", "quiz.json"],
  );
  for (const [stored, asset] of [
    ["media/print.png", PICTURE],
    ["media/pop.wav", CLIP],
    ["media/cover_Our_cover.png", COVER],
  ]) {
    assert.deepEqual(saved.get(stored), readFileSync(path.join(ASSETS, "..", asset)), stored);
  }

  const backups = path.join(profile.home, "Backups");
  mkdirSync(backups);
  const exported = path.join(backups, "night out.kqquiz");
  const exporting = app.run(() => window.quizStorage.exportKQQuiz("night-out"));
  await saveInFileDialog("Export KettleQuarry Pack", exported);
  assert.equal(await exporting, true);
  assert.match(execFileSync("unzip", ["-t", exported], { encoding: "utf8" }), /No errors detected/);
  const entries = unzipSync(readFileSync(exported));
  assert.deepEqual(new Map(Object.entries(entries).map(([name, bytes]) => [name, Buffer.from(bytes)])), saved);

  await app.run(() => window.quizStorage.deleteQuiz("night-out"));
  assert.ok(!existsSync(folder));
  assert.equal(await installPicked(app, exported), "night-out");
  assert.deepEqual(filesBelow(folder), saved);

  const card = '#libraryGridArea [data-pack-id="night-out"]';
  await showScreen(app, "library", card);
  await app.run((selector) => document.querySelector(selector)?.scrollIntoView(), card);
  await app.screenshot("night-out-listed");
  assert.deepEqual(await playFromCard(app, card, "night-out"), [
    "setup with cover_Our_cover.png",
    "welcome",
    "picture",
    "clip",
    "break",
    "answers",
  ]);
});

/** Zips a folder as Python's zipfile does for a script of another tool: inside a folder, with macOS metadata. */
const PYTHON_ZIP = `
import os, sys, zipfile
source, target, root = sys.argv[1:]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    archive.writestr(root + "/", "")
    for folder, _, names in os.walk(source):
        for name in names:
            path = os.path.join(folder, name)
            archive.write(path, os.path.join(root, os.path.relpath(path, source)))
    archive.writestr("__MACOSX/" + root + "/._quiz.json", "metadata")
`;

/** A package that holds any JSON type wherever the install does not look. */
const ODD_PACKAGE = {
  "manifest.json": {
    ...{ formatVersion: 1, type: "kqquiz", id: "123", name: "Odd-Night", packVersion: 2, description: { long: 1 } },
    ...{ tags: "not a list", difficulty: 3, audience: null, theme: ["neon-stage"], coverImage: 7 },
  },
  "quiz.json": {
    ...{ name: "Odd Night", category: { toString: 1 }, author: ["Ann", { b: 1 }], tags: [1, null], theme: 5 },
    questions: [
      { round: 1, type: "mc", question: { text: "?" }, answer: 42, options: "none", category: 5 },
      { round: 1, type: "image", question: ["Which", "one"], answer: null, media: "media/bild ü.png", options: [] },
      { round: 1.5, type: "music", question: "Never played", answer: "A", media: "media/klang.wav", options: null },
      { round: 2, type: "text", question: true, answer: {}, category: null, extra: { deep: [1] } },
      { round: 2, type: "mc", question: "Which?", answer: "Z", options: { A: 1, B: null, C: ["x"], D: {} } },
    ],
  },
};

test("a package of another tool whose fields hold any type lists, plays and opens in the editor; ids are text", async (t) => {
  const profile = newProfile();
  const app = await launchApp(t, { profile });
  await publishInPage(app, READER);
  const uncaught = await watchForErrors(app);
  for (const id of ["__proto__", "constructor"]) {
    await app.run(
      (packId) =>
        window.quizStorage.saveQuiz(packId, {
          name: packId,
          questions: [{ round: 1, type: "text", question: "Q?", answer: "A", media: "" }],
        }),
      id,
    );
  }

  const source = path.join(profile.home, "odd");
  mkdirSync(path.join(source, "media"), { recursive: true });
  for (const [name, content] of Object.entries(ODD_PACKAGE))
    writeFileSync(path.join(source, name), JSON.stringify(content));
  writeFileSync(path.join(source, "media", "bild ü.png"), readFileSync(path.join(ASSETS, "..", PICTURE)));
  writeFileSync(path.join(source, "media", "klang.wav"), readFileSync(path.join(ASSETS, "..", CLIP)));
  const downloads = path.join(app.dataFolder, "pack-downloads");
  mkdirSync(downloads);
  const file = path.join(downloads, "odd.kqquiz");
  execFileSync("python3", ["-c", PYTHON_ZIP, source, file, "Odd Pack"]);
  assert.equal(await installFrom(app, file), "123");

  const cards = (/** @type {string} */ grid) =>
    app.run(
      (area) =>
        [...document.querySelectorAll(`${area} [data-pack-id]`)].map((card) => card.getAttribute("data-pack-id")),
      grid,
    );
  const listed = ["default", "music", "abc", "__proto__", "constructor", "123"];
  await showScreen(app, "home", '#featuredGridArea [data-pack-id="123"]');
  assert.deepEqual(await cards("#featuredGridArea"), listed);
  await showScreen(app, "studioLibrary", '#studioLibraryGridArea [data-pack-id="123"]');
  assert.deepEqual(await cards("#studioLibraryGridArea"), listed.slice(3));
  await showScreen(app, "library", '#libraryGridArea [data-pack-id="123"]');
  assert.deepEqual(await cards("#libraryGridArea"), listed);
  await app.run(() => document.querySelector('#libraryGridArea [data-pack-id="123"]')?.scrollIntoView());
  await app.screenshot("odd-listed");

  assert.deepEqual(await playFromCard(app, '#libraryGridArea [data-pack-id="123"]', "odd"), [
    ...["setup with no cover", "welcome", "text", "picture", "break", "answers"],
    ...["text", "text", "break", "answers"],
  ]);

  await showScreen(app, "studioLibrary", '#studioLibraryGridArea [data-pack-id="123"]');
  await app.click('#studioLibraryGridArea [data-pack-id="123"] [data-action="edit"]');
  await app.run(async () => {
    for (let waited = 0; document.body.dataset.activeScreen !== "creator"; waited++) {
      if (waited > 100) throw new Error("The editor did not open");
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });
  await app.screenshot("odd-in-editor");
  assert.deepEqual(await uncaught(), []);
});

/**
 * Puts records into the web view's own pack database, as the version that kept packs there did.
 * @param {App} app
 * @param {{registry?: object, quizzes?: object}[]} packs
 */
function putInBrowserDatabase(app, packs) {
  return app.run(async (records) => {
    const opening = indexedDB.open("KettleQuarryDB", 1);
    opening.onupgradeneeded = () => {
      for (const store of ["registry", "quizzes", "media"]) opening.result.createObjectStore(store, { keyPath: "id" });
    };
    const database = await new Promise((resolve, reject) => {
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
    });
    const transaction = database.transaction(["registry", "quizzes"], "readwrite");
    for (const pack of records) {
      for (const [store, record] of Object.entries(pack)) transaction.objectStore(store).put(record);
    }
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    database.close();
  }, packs);
}

/**
 * The stored packs, by id, name and source, and the two migration flags, once the start-up has opened the library.
 * @param {App} app
 */
const libraryAfterStart = (app) =>
  app.run(async () => {
    const listed = [...(await window.quizStorage.listQuizzes()).values()].filter(({ source }) => source !== "bundled");
    return {
      packs: listed.map(({ id, name, source }) => `${id}: ${name} (${source})`),
      flags: ["triviaNight.migratedToIDB", "triviaNight.nativeMigrated"].map((key) => localStorage.getItem(key)),
    };
  });

test("the packs of earlier versions come over from the web view's database once each, and one deleted stays deleted", async (t) => {
  const profile = newProfile();
  const picture = `data:image/png;base64,${readFileSync(path.join(ASSETS, "..", PICTURE)).toString("base64")}`;
  const question = { round: 1, type: "image", question: "Whose print?", answer: "A duck", media: picture };
  const browserPack = (/** @type {string} */ id, /** @type {string} */ source) => {
    const entry = { id, packVersion: "1.0.0", name: `Pack ${id}`, coverImage: picture, source };
    return { registry: entry, quizzes: { ...entry, questions: [question] } };
  };
  const legacy = { "legacy-quiz": { name: "Legacy Quiz", theme: "neon-stage", questions: [question] } };

  const first = await launchApp(t, { profile });
  assert.deepEqual(await libraryAfterStart(first), { packs: [], flags: ["true", "v1"] });
  const unsafe = browserPack("a/b", "local");
  await putInBrowserDatabase(first, [
    browserPack("browser-night", "local"),
    browserPack("shop-pack", "official"),
    unsafe,
  ]);
  await first.run((packs) => {
    localStorage.removeItem("triviaNight.nativeMigrated");
    localStorage.removeItem("triviaNight.migratedToIDB");
    localStorage.setItem("triviaNight.customPacks", packs);
  }, JSON.stringify(legacy));
  await first.close();

  const second = await launchApp(t, { profile });
  assert.deepEqual(await libraryAfterStart(second), {
    packs: ["a-b: Pack a/b (local)", "browser-night: Pack browser-night (local)", "legacy-quiz: Legacy Quiz (local)"],
    flags: ["true", "v1"],
  });
  const quizFile = (/** @type {string} */ id) =>
    JSON.parse(readFileSync(path.join(second.dataFolder, "quizzes", id, "quiz.json"), "utf8"));
  assert.equal(quizFile("browser-night").coverImage, picture);
  assert.equal(quizFile("legacy-quiz").questions[0].media, picture);
  await second.run(() => window.loadQuizPackById("browser-night").then(() => window.AppRouter.navigate("setup")));
  const screens = ["setup with a data: URI", "welcome", "picture", "break", "answers"];
  assert.deepEqual(await playThrough(second, "migrated"), screens);
  await second.run(async () => {
    const pack = /** @type {QuizPack} */ (await window.quizStorage.getQuiz("legacy-quiz"));
    await window.quizStorage.saveQuiz("legacy-quiz", { ...pack, name: "Changed since" });
    await window.quizStorage.deleteQuiz("browser-night");
    // As an earlier version left it when a pack could not come over.
    localStorage.removeItem("triviaNight.nativeMigrated");
  });
  await second.close();

  // Nothing that came over is copied a second time, whatever the user did with it since.
  for (const start of [1, 2]) {
    const later = await launchApp(t, { profile });
    assert.deepEqual(
      await libraryAfterStart(later),
      {
        packs: ["a-b: Pack a/b (local)", "legacy-quiz: Changed since (local)"],
        flags: ["true", "v1"],
      },
      `start ${start}`,
    );
    await later.run(() => localStorage.removeItem("triviaNight.nativeMigrated"));
    await later.close();
  }
});
