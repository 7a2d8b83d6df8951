/**
 * The editor in the real window, as a new user meets it: a pack with every kind of question and a cover, previewed
 * before it is saved, played after a restart, moved, copied, exported through the real dialog and imported elsewhere.
 */
import assert from "node:assert/strict";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { launchApp, newProfile } from "../support/app.js";
import { chooseInFileDialog, saveInFileDialog } from "../support/desktop.js";
import { launchQuiz } from "../support/game.js";
import { typeInto } from "../support/keyboard.js";
import { look, untilScreen } from "../support/screens.js";

/** @typedef {import("../support/app.js").App} App */

const MEDIA = new URL("../../page/assets/packs/media/", import.meta.url).pathname;

/** The user's own files, with the names that a desktop gives them. */
const USER_FILES = {
  cover: ["cover art #1.png", "kettlequarry-showcase/cover-kettlequarry-showcase.png"],
  picture: ["Känguru Foto (2).png", "kettlequarry-showcase/r02-q02-kangaroo-silhouette.png"],
  clip: ["theme tune 100%.wav", "family-fun/r03-q04-popcorn.wav"],
};

/** What each of them is stored as in the pack's media folder. */
const STORED_NAMES = {
  cover: "cover_cover_art__1.png",
  picture: "K_nguru_Foto__2_.png",
  clip: "theme_tune_100_.wav",
};

/**
 * @param {App} app
 * @param {string} selector
 * @param {string} value
 */
const choose = (app, selector, value) =>
  app.run(
    (selector, value) => {
      const list = /** @type {HTMLSelectElement} */ (document.querySelector(selector));
      list.value = value;
      list.dispatchEvent(new Event("change", { bubbles: true }));
    },
    selector,
    value,
  );

/**
 * @param {number} index
 * @param {string} field
 */
const rowField = (index, field) => `#creatorQuestionList [data-index="${index}"][data-field="${field}"]`;

/**
 * Clicks an element once it is there: grids fill when storage answers.
 * @param {App} app
 * @param {string} selector
 */
async function clickWhenThere(app, selector) {
  await app.until((selector) => document.querySelector(selector), selector);
  await app.click(selector);
}

/**
 * @param {App} app
 * @param {string} status
 */
const untilStatus = (app, status) =>
  app.until((status) => document.getElementById("creatorDraftStatusText")?.textContent === status, status);

/**
 * Every file of a pack's media folder, by name.
 * @param {App} app
 * @param {string} packId
 */
function mediaOf(app, packId) {
  const folder = path.join(app.dataFolder, "quizzes", packId, "media");
  return Object.fromEntries(readdirSync(folder).map((name) => [name, readFileSync(path.join(folder, name))]));
}

/**
 * The stored pack folders, the built-in ones having none.
 * @param {App} app
 */
const packFolders = (app) => readdirSync(path.join(app.dataFolder, "quizzes")).sort();

/**
 * Whether the picture that a selector finds has loaded.
 * @param {App} app
 * @param {string} selector
 */
const untilPictureLoads = (app, selector) =>
  app.until((selector) => {
    const picture = /** @type {HTMLImageElement | null} */ (document.querySelector(selector));
    return picture?.complete && picture.naturalWidth > 0 && picture.src;
  }, selector);

/**
 * Plays the clip of an audio player for a moment, and answers its source.
 * @param {App} app
 * @param {string} selector
 */
async function untilClipPlays(app, selector) {
  await app.until((selector) => {
    const player = /** @type {HTMLAudioElement} */ (document.querySelector(selector));
    if (player.paused && player.readyState >= 2) player.play().catch(() => {});
    return player.currentTime > 0.1;
  }, selector);
  return app.run((selector) => /** @type {HTMLAudioElement} */ (document.querySelector(selector)).src, selector);
}

/**
 * @param {App} app
 * @param {string} appearance
 */
async function showBothTabs(app, appearance) {
  await app.run((appearance) => window.AppearanceService.setAppearance(appearance), appearance);
  await app.click("#tabBtnDetails");
  await untilPictureLoads(app, ".creator-poster img");
  await app.run(() => document.querySelector(".main-content")?.scrollTo(0, 0));
  await look(app, `kq7-editor-details-${appearance}`);
  await app.click("#tabBtnQuestions");
  await app.run(() => document.querySelector(".main-content")?.scrollTo(0, 300));
  await look(app, `kq7-editor-questions-${appearance}`);
}

test("a pack of every kind goes from an empty editor through a restart, a move, a copy and an export to another profile", async (t) => {
  const profile = newProfile();
  /** @type {Record<keyof USER_FILES, string>} */
  const files = /** @type {any} */ ({});
  for (const [role, [name, source]] of Object.entries(USER_FILES)) {
    const file = path.join(profile.home, name);
    copyFileSync(path.join(MEDIA, source), file);
    files[/** @type {keyof USER_FILES} */ (role)] = file;
  }
  let app = await launchApp(t, { profile });
  await untilScreen(app, "home");

  // Write it.
  await app.click('.nav-item[data-route="studioLibrary"]');
  await app.click("#studioCreatePackBtn");
  await typeInto(app, "#creatorQuizName", "Pub Night Café");
  await typeInto(app, "#creatorAuthor", "The Landlord");
  await typeInto(app, "#creatorCategory", "Pub Trivia");
  await typeInto(app, "#creatorDescription", "Four kinds of question & a cover.");
  await choose(app, "#creatorDifficulty", "Medium");
  await typeInto(app, "#creatorCoverImageInput", files.cover);
  await untilPictureLoads(app, ".creator-poster img");

  await app.click("#tabBtnQuestions");
  /** @type {[string, Record<string, string>, string?][]} */
  const rows = [
    ["text", { question: "Which river runs through Paris?", answer: "The Seine" }],
    ["image", { question: "Which animal is this?", answer: "A kangaroo" }, files.picture],
    ["music", { question: "What makes this sound?", answer: "Popcorn" }, files.clip],
    [
      "mc",
      { question: "How many legs has a spider?", optionA: "Six", optionB: "Eight", optionC: "Ten", optionD: "Four" },
    ],
  ];
  for (const [index, [type, texts, file]] of rows.entries()) {
    if (index > 0) await app.click("#creatorAddQuestion");
    await choose(app, rowField(index, "type"), type);
    for (const [field, text] of Object.entries(texts)) await typeInto(app, rowField(index, field), text);
    if (file) await typeInto(app, `[data-index="${index}"][data-action="pick-media"]`, file);
  }
  await choose(app, `${rowField(3, "answer")}[data-for="mc"]`, "B");
  assert.equal(
    await app.run(
      () => /** @type {HTMLInputElement} */ (document.querySelector('[data-index="1"][data-field="media"]')).value,
    ),
    "media/pub-night-caf/Känguru Foto (2).png",
  );
  for (const appearance of ["light", "dark"]) await showBothTabs(app, appearance);

  // Try it out before it is saved: nothing is asked, the picked files show and play, and the changes stay.
  await app.click('[data-index="2"][data-action="test-media"]');
  assert.match(await untilClipPlays(app, "#mediaPreviewModal audio"), /^blob:/);
  await app.click('#mediaPreviewModal [data-action="close-test"]');
  for (const [index, check] of [
    [1, () => untilPictureLoads(app, "#mediaArea img")],
    [2, () => untilClipPlays(app, "#audioPlayer")],
  ]) {
    await app.click(`[data-index="${index}"][data-action="preview"]`);
    await untilScreen(app, "question");
    assert.equal(
      await app.run(() => document.querySelector("#confirmationModalOverlay")?.hasAttribute("hidden")),
      true,
    );
    assert.match(String(await /** @type {() => Promise<unknown>} */ (check)()), /^blob:/);
    await look(app, `kq7-preview-unsaved-${index === 1 ? "picture" : "clip"}`);
    await app.click("#exitPreviewBtn");
    await untilScreen(app, "creator");
  }
  assert.equal(await app.run(() => window.CreatorUnsavedChanges.hasChanges()), true);

  await app.click("#creatorHeaderFinalizeBtn");
  await untilStatus(app, "✓ All changes saved");
  const [firstId] = packFolders(app);
  assert.match(firstId, /^custom-\d+$/);
  assert.deepEqual(Object.keys(mediaOf(app, firstId)).sort(), Object.values(STORED_NAMES).sort());
  for (const [role, file] of Object.entries(files)) {
    assert.deepEqual(mediaOf(app, firstId)[STORED_NAMES[/** @type {keyof USER_FILES} */ (role)]], readFileSync(file));
  }

  // Restart, and play it from its card.
  await app.close();
  app = await launchApp(t, { profile });
  await untilScreen(app, "home");
  await untilPictureLoads(app, `#featuredGridArea [data-pack-id="${firstId}"] img`);
  await clickWhenThere(app, `#featuredGridArea [data-pack-id="${firstId}"] h4`);
  await app.until(() => document.getElementById("setupQuizTitle")?.textContent === "Pub Night Café");
  await launchQuiz(app);
  await app.click("#startButton");
  await app.click("#nextButton");
  await untilPictureLoads(app, "#mediaArea img");
  await look(app, "kq7-played-after-restart-picture");
  await app.click("#nextButton");
  assert.match(await untilClipPlays(app, "#audioPlayer"), /^blob:/);
  await app.click("#nextButton");
  assert.deepEqual(
    await app.run(() => [...document.querySelectorAll("#mcOptions .mc-option, #mcOptions > *")].length >= 4),
    true,
  );
  await app.click("#topbarLogoImg");
  await untilScreen(app, "home");

  // Give it an id of its own: the pack moves with its media, and a stored file shows in Test Media.
  await app.click('.nav-item[data-route="studioLibrary"]');
  await clickWhenThere(app, `#studioLibraryGridArea [data-pack-id="${firstId}"] [data-action="edit"]`);
  await untilStatus(app, '✏️ Editing "Pub Night Café"');
  await app.run(() => {
    /** @type {HTMLInputElement} */ (document.getElementById("creatorPackId")).value = "";
  });
  await typeInto(app, "#creatorPackId", "pub-night-cafe");
  await app.click("#creatorHeaderFinalizeBtn");
  await untilStatus(app, "✓ All changes saved");
  assert.deepEqual(packFolders(app), ["pub-night-cafe"]);
  assert.deepEqual(Object.keys(mediaOf(app, "pub-night-cafe")).sort(), Object.values(STORED_NAMES).sort());
  await app.click("#tabBtnQuestions");
  await app.click('[data-index="1"][data-action="test-media"]');
  assert.match(String(await untilPictureLoads(app, "#mediaPreviewModal img")), /pub-night-cafe/);
  await app.click('#mediaPreviewModal [data-action="close-test"]');
  // A stored clip comes from the application's own scheme, which the player cannot play without the helper.
  await app.click('[data-index="2"][data-action="test-media"]');
  assert.match(await untilClipPlays(app, "#mediaPreviewModal audio"), /^blob:/);
  await app.click('#mediaPreviewModal [data-action="close-test"]');

  // Copy it: the copy's first save takes the media along.
  await app.click("#creatorBackToStudioBtn");
  await clickWhenThere(app, '#studioLibraryGridArea [data-pack-id="pub-night-cafe"] [data-action="copy"]');
  await untilStatus(app, '📋 Copied "Pub Night Café" — click Save to save as new pack');
  await app.click("#creatorHeaderFinalizeBtn");
  await untilStatus(app, "✓ All changes saved");
  const copyId = packFolders(app).find((id) => id !== "pub-night-cafe") ?? "";
  assert.match(copyId, /^custom-\d+$/);
  assert.deepEqual(mediaOf(app, copyId), mediaOf(app, "pub-night-cafe"));

  // Export the original through the real save dialog.
  await app.click("#creatorBackToStudioBtn");
  await clickWhenThere(app, '#studioLibraryGridArea [data-pack-id="pub-night-cafe"] [data-action="edit"]');
  await untilStatus(app, '✏️ Editing "Pub Night Café"');
  const exported = path.join(profile.home, "Pub Night Café export #1.kqquiz");
  await app.click("#creatorHeaderExportBtn");
  await saveInFileDialog("^Export KettleQuarry Pack$", exported);
  await untilStatus(app, "✅ Pack exported successfully!");
  assert.ok(existsSync(exported));

  // Import it where nothing was before.
  const stranger = await launchApp(t);
  await untilScreen(stranger, "home");
  await stranger.click('.nav-item[data-route="library"]');
  await stranger.run(() => {
    const page = /** @type {any} */ (window);
    page.alerts = [];
    window.alert = (message) => page.alerts.push(message);
  });
  await stranger.click("#libraryImportPackBtn");
  await chooseInFileDialog("^Import KettleQuarry Pack or CSV$", exported);
  await stranger.until(
    async () =>
      /** @type {any} */ (window).alerts.length || (await window.quizStorage.listQuizzes()).has("pub-night-cafe"),
  );
  assert.deepEqual(await stranger.run(() => /** @type {any} */ (window).alerts), []);
  await stranger.until(
    () => document.getElementById("toast")?.textContent === '"Pub Night Café" imported successfully.',
  );
  assert.deepEqual(packFolders(stranger), ["pub-night-cafe"]);
  assert.deepEqual(mediaOf(stranger, "pub-night-cafe"), mediaOf(app, "pub-night-cafe"));
  await untilPictureLoads(stranger, '#libraryGridArea [data-pack-id="pub-night-cafe"] img');
  await look(stranger, "kq7-imported-on-empty-profile");
});

test("two picked files of one name stay apart, each with its question, however often the pack is saved", async (t) => {
  const profile = newProfile();
  const pictures = ["kettlequarry-showcase/r02-q04-full-moon.png", "family-fun/r02-q02-duck-footprint.png"];
  const files = pictures.map((source, index) => {
    const file = path.join(profile.home, `folder ${index}`, "photo.png");
    mkdirSync(path.dirname(file));
    copyFileSync(path.join(MEDIA, source), file);
    return file;
  });
  const app = await launchApp(t, { profile });
  await untilScreen(app, "home");
  await app.click('.nav-item[data-route="studioLibrary"]');
  await app.click("#studioCreatePackBtn");
  await app.click("#tabBtnQuestions");
  for (const [index, file] of files.entries()) {
    if (index > 0) await app.click("#creatorAddQuestion");
    await choose(app, rowField(index, "type"), "image");
    await typeInto(app, rowField(index, "question"), `Picture ${index + 1}?`);
    await typeInto(app, rowField(index, "answer"), "Yes");
    await typeInto(app, `[data-index="${index}"][data-action="pick-media"]`, file);
  }
  for (const edit of [" and", " again"]) {
    await typeInto(app, rowField(0, "answer"), edit);
    await app.click("#creatorHeaderFinalizeBtn");
    await untilStatus(app, "✓ All changes saved");
  }
  const [packId] = packFolders(app);
  const quiz = JSON.parse(readFileSync(path.join(app.dataFolder, "quizzes", packId, "quiz.json"), "utf8"));
  const media = mediaOf(app, packId);
  assert.equal(Object.keys(media).length, 2);
  for (const [index, file] of files.entries()) {
    assert.deepEqual(media[quiz.questions[index].media.slice("media/".length)], readFileSync(file));
  }
});
