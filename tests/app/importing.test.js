/**
 * Imports in the real window, by every route: the open dialog, a drag from another window, a file handed over at a
 * cold start and one handed to the running application, with the duplicate dialog and the files that are refused.
 */
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync, truncateSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { strToU8, zipSync } from "fflate";
import { launchApp, newProfile, pause } from "../support/app.js";
import { chooseInFileDialog, dragFiles } from "../support/desktop.js";
import { launchQuiz } from "../support/game.js";
import { look, untilScreen } from "../support/screens.js";

/** @typedef {import("../support/app.js").App} App */

const PICTURE = new URL("../../page/assets/packs/media/family-fun/r02-q02-duck-footprint.png", import.meta.url)
  .pathname;

/** A CSV file as a spreadsheet saves it: a byte-order mark, CRLF, a quoted line break and letters beyond ASCII. */
const SPREADSHEET_CSV =
  "\uFEFFRound,Type,Category,Question,Answer,Media,OptionA,OptionB,OptionC,OptionD\r\n" +
  '1,text,Géographie,"Which city is\r\ncalled ""the Big Apple""?",New York,,,,,\r\n' +
  "1,mc,Nature,Plus grand océan ?,B,,Atlantique,Pacifique,Indien,Arctique\r\n";

/**
 * A package as the application exports it, with one picture.
 * @param {string} file
 * @param {string} id
 * @param {string} name
 */
function writePackage(file, id, name) {
  const question = { round: 1, type: "image", question: "Whose footprint?", answer: "A duck", media: "media/duck.png" };
  const quiz = { name, questions: [question, { round: 1, type: "text", question: "Q?", answer: "A", media: "" }] };
  const manifest = { formatVersion: 1, type: "kqquiz", id, name };
  const entries = {
    "manifest.json": strToU8(JSON.stringify(manifest)),
    "quiz.json": strToU8(JSON.stringify(quiz)),
    "media/duck.png": readFileSync(PICTURE),
  };
  writeFileSync(file, zipSync(entries));
  return file;
}

/**
 * The stored packs of the user's own, as id and name, in the library's order.
 * @param {App} app
 * @returns {Promise<[string, string][]>}
 */
const storedPacks = (app) =>
  app.run(async () =>
    [...(await window.quizStorage.listQuizzes()).values()]
      .filter(({ source }) => source !== "bundled")
      .map(({ id, name }) => [id, name]),
  );

/**
 * From now on the page's alerts are written down rather than shown.
 * @param {App} app
 */
async function recordAlerts(app) {
  await app.run(() => {
    const page = /** @type {any} */ (window);
    page.alerts = [];
    window.alert = (message) => page.alerts.push(String(message));
  });
  return {
    next: () => app.until(() => /** @type {any} */ (window).alerts.shift()),
    all: () => app.run(() => /** @type {any} */ (window).alerts),
  };
}

/**
 * @param {App} app
 * @param {string} text
 */
const untilToast = (app, text) => app.until((text) => document.getElementById("toast")?.textContent === text, text);

/** @param {App} app */
const isDuplicateDialogOpen = (app) => app.run(() => !document.getElementById("duplicateModalOverlay")?.hidden);

/**
 * Picks a file in the real open dialog of the Library's Import Pack button.
 * @param {App} app
 * @param {string} file
 */
async function importByDialog(app, file) {
  await app.click('.nav-item[data-route="library"]');
  await app.click("#libraryImportPackBtn");
  await chooseInFileDialog("^Import KettleQuarry Pack or CSV$", file);
}

test("the open dialog imports a spreadsheet's CSV file, and each answer of the duplicate dialog does what it says", async (t) => {
  const profile = newProfile();
  const name = "Quiz Night #1 100% Café";
  const csv = path.join(profile.home, `${name}.csv`);
  writeFileSync(csv, SPREADSHEET_CSV);
  const newer = path.join(profile.home, "newer", `${name}.csv`);
  mkdirSync(path.dirname(newer));
  writeFileSync(newer, "round,type,question,answer,media\n1,text,Newer?,Yes,\n2,text,Newest?,Yes,\n");
  const app = await launchApp(t, { profile });
  await untilScreen(app, "home");
  const alerts = await recordAlerts(app);

  await importByDialog(app, csv);
  await untilToast(app, `"${name}" imported successfully.`);
  const [[firstId, firstName]] = await storedPacks(app);
  assert.deepEqual([firstName, await app.run(() => localStorage.getItem("triviaNight.activePackId"))], [name, firstId]);
  const firstPack = await app.run((id) => window.quizStorage.getQuiz(id), firstId);
  assert.deepEqual(
    firstPack.questions.map((/** @type {QuizQuestion} */ { question, answer }) => [question, answer]),
    [
      ['Which city is\r\ncalled "the Big Apple"?', "New York"],
      ["Plus grand océan ?", "B"],
    ],
  );

  // What each answer leaves in the library: the first pack keeps its place and its id.
  const bothNames = [name, `${name} (Copy 01)`];
  /** @type {[string, string, string][]} */
  const answers = [
    ["#duplicateKeepBothBtn", csv, `"${name} (Copy 01)" imported successfully.`],
    ["#duplicateReplaceBtn", newer, `"${name}" imported successfully.`],
    ["#duplicateCancelBtn", csv, ""],
  ];
  for (const [button, file, toast] of answers) {
    await importByDialog(app, file);
    await app.until(() => !document.getElementById("duplicateModalOverlay")?.hidden);
    assert.equal(await app.run(() => document.getElementById("duplicatePackName")?.textContent), name);
    if (button === "#duplicateKeepBothBtn") await look(app, "kq7-duplicate-dialog");
    await app.run(() => document.getElementById("toast")?.classList.remove("visible"));
    await app.click(button);
    if (toast) await untilToast(app, toast);
    else await pause(500);
    const packs = await storedPacks(app);
    assert.deepEqual(
      packs.map(([, packName]) => packName),
      bothNames,
      button,
    );
    assert.equal(packs[0][0], firstId, button);
    assert.equal(await isDuplicateDialogOpen(app), false);
  }
  const replaced = await app.run((id) => window.quizStorage.getQuiz(id), firstId);
  assert.deepEqual(
    replaced.questions.map((/** @type {QuizQuestion} */ { question }) => question),
    ["Newer?", "Newest?"],
  );

  /** @type {[string, string | number, string][]} Files that are refused, each with its message and no hang. */
  const refused = [
    [
      "photo.csv",
      readFileSync(PICTURE).toString("latin1"),
      "Import failed: This file is not a CSV question file: it holds binary data.",
    ],
    ["empty.csv", "", "Import failed: The CSV has no question rows."],
    [
      "huge.csv",
      3 * 1024 ** 3,
      "Import failed: This file is too large to be a CSV question file (the limit is 16 MB).",
    ],
  ];
  for (const [fileName, content, message] of refused) {
    const file = path.join(profile.home, fileName);
    if (typeof content === "number") {
      writeFileSync(file, "round,type,question,answer,media\n");
      truncateSync(file, content);
    } else writeFileSync(file, content, "latin1");
    await importByDialog(app, file);
    assert.equal(await alerts.next(), message, fileName);
  }
  assert.equal((await storedPacks(app)).length, 2);
  assert.deepEqual(await alerts.all(), []);
});

test("a real drag imports the first file once, and during a quiz the game goes on with its own pack", async (t) => {
  const profile = newProfile();
  const first = writePackage(path.join(profile.home, "Drag & Drop Ünï #2 50%.kqquiz"), "drag-pack", "Drag & Drop Ünï");
  const ignored = path.join(profile.home, "ignored.csv");
  writeFileSync(ignored, SPREADSHEET_CSV);
  const during = writePackage(path.join(profile.home, "Mid-Quiz.kqquiz"), "mid-quiz", "Mid Quiz");
  const app = await launchApp(t, { profile });
  await untilScreen(app, "home");
  await recordAlerts(app);
  // Whether the drop zone showed during a drag; it is meant only for the setup screen.
  const overlayShowings = () =>
    app.run(() => {
      const page = /** @type {any} */ (window);
      const shown = page.overlayShown ?? false;
      page.overlayShown = false;
      const overlay = /** @type {HTMLElement} */ (document.getElementById("dropzoneOverlay"));
      if (!page.overlayWatch) {
        page.overlayWatch = new MutationObserver(() => {
          page.overlayShown ||= !overlay.hidden;
        });
        page.overlayWatch.observe(overlay, { attributes: true });
      }
      return [shown, !overlay.hidden];
    });
  await overlayShowings();

  await dragFiles([first, ignored], { x: 700, y: 500 });
  await untilToast(app, '"Drag & Drop Ünï" imported successfully.');
  await pause(1000);
  assert.deepEqual(await storedPacks(app), [["drag-pack", "Drag & Drop Ünï"]]);
  assert.equal(await app.run(() => localStorage.getItem("triviaNight.activePackId")), "drag-pack");
  assert.deepEqual(readdirSync(path.join(app.dataFolder, "quizzes", "drag-pack", "media")), ["duck.png"]);

  assert.deepEqual(await overlayShowings(), [false, false]);

  await app.click('#featuredGridArea [data-pack-id="default"] h4');
  await app.until(() => document.getElementById("setupQuizTitle")?.textContent === "KettleQuarry Showcase");
  await dragFiles([first], { x: 700, y: 500 }, { drop: false });
  assert.deepEqual(await overlayShowings(), [true, false]);
  await launchQuiz(app);
  await app.click("#startButton");
  const question = await app.until(() => document.getElementById("questionText")?.textContent);
  await dragFiles([during], { x: 700, y: 500 });
  await untilToast(app, '"Mid Quiz" imported successfully.');
  assert.deepEqual(
    (await storedPacks(app)).map(([id]) => id),
    ["drag-pack", "mid-quiz"],
  );
  assert.deepEqual(
    await app.run(() => [
      document.body.dataset.activeScreen,
      document.getElementById("questionText")?.textContent,
      localStorage.getItem("triviaNight.activePackId"),
      window.currentQuizName,
    ]),
    ["question", question, "default", "KettleQuarry Showcase"],
  );
  await look(app, "kq7-drop-during-quiz");
  await app.click("#nextButton");
  assert.notEqual(await app.run(() => document.getElementById("questionText")?.textContent), question);
});

test("a file handed over at a cold start, and one handed to the running application, are each imported once", async (t) => {
  const profile = newProfile();
  const cold = writePackage(path.join(profile.home, "Cold Start ü #1 5%.kqquiz"), "cold-start", "Cold Start");
  const warm = path.join(profile.home, "Warm %20 #3 é.csv");
  writeFileSync(warm, SPREADSHEET_CSV);
  const app = await launchApp(t, { profile, args: [cold] });
  await app.until(async () => (await window.quizStorage.listQuizzes()).has("cold-start"));
  await untilScreen(app, "home");
  await pause(1500);
  assert.deepEqual(await storedPacks(app), [["cold-start", "Cold Start"]]);
  assert.equal(await isDuplicateDialogOpen(app), false);
  assert.equal(await app.run(() => localStorage.getItem("triviaNight.activePackId")), "cold-start");

  await app.launchAgain(warm);
  await untilToast(app, '"Warm %20 #3 é" imported successfully.');
  await pause(1500);
  assert.deepEqual(
    (await storedPacks(app)).map(([, name]) => name),
    ["Cold Start", "Warm %20 #3 é"],
  );
  assert.equal(await isDuplicateDialogOpen(app), false);
  await look(app, "kq7-opened-while-running");
});

test("a catalogue install meets a stored pack of its id, whatever its name, and learns the outcome of the question", async (t) => {
  const app = await launchApp(t);
  await untilScreen(app, "home");
  const downloads = path.join(app.dataFolder, "pack-downloads");
  mkdirSync(downloads, { recursive: true });
  const local = writePackage(path.join(downloads, "night-1.0.0.kqquiz"), "night", "Night");
  const published = writePackage(path.join(downloads, "night-1.1.0.kqquiz"), "night", "Night Renamed");

  assert.equal(await app.run((file) => window.importAndSelectPack(file), local), "night");
  await app.run((file) => {
    /** @type {any} */ (window).installed = window.importAndSelectPack(file, { official: true });
  }, published);
  await app.until(() => !document.getElementById("duplicateModalOverlay")?.hidden);
  assert.equal(await app.run(() => document.getElementById("duplicatePackName")?.textContent), "Night Renamed");
  await app.click("#duplicateReplaceBtn");
  assert.equal(await app.run(() => /** @type {any} */ (window).installed), "night");
  const entry = await app.run(async () => (await window.quizStorage.listQuizzes()).get("night"));
  assert.deepEqual([entry.name, entry.source, entry.isReadonly], ["Night Renamed", "official", true]);
});
