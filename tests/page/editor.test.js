/** The quiz editor in the plain-browser page, which stores packs in the browser database. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openPage } from "../support/browser.js";

/** @typedef {import("playwright-core").Page} Page */

/**
 * @param {number} index
 * @param {string} field
 */
const control = (index, field) => `#creatorQuestionList [data-index="${index}"][data-field="${field}"]`;

/** A picture as a picked file. */
const PICTURE = {
  name: "Pub Photo (1).png",
  mimeType: "image/png",
  buffer: Buffer.from(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==",
    "base64",
  ),
};

/**
 * Opens a new pack in the editor, from the Studio library.
 * @param {import("node:test").TestContext} t
 */
async function openNewPack(t) {
  const page = await openPage(t);
  await page.click('.nav-item[data-route="studioLibrary"]');
  await page.click("#studioCreatePackBtn");
  await page.waitForSelector("#creatorScreen:not([hidden])");
  return page;
}

/** @param {Page} page */
const statusOf = (page) => page.textContent("#creatorDraftStatusText");

/** @param {Page} page */
const hasChanges = (page) => page.evaluate(() => window.CreatorUnsavedChanges.hasChanges());

/** @param {Page} page */
const screenOf = (page) => page.evaluate(() => document.body.dataset.activeScreen);

/**
 * The packs of the user's own, as id and name.
 * @param {Page} page
 */
const storedPacks = (page) =>
  page.evaluate(async () =>
    [...(await window.quizStorage.listQuizzes()).values()]
      .filter(({ source }) => source === "local")
      .map(({ id, name }) => [id, name]),
  );

/** @param {Page} page */
const confirmTitle = (page) =>
  page.evaluate(() => {
    const overlay = document.querySelector("#confirmationModalOverlay");
    return overlay instanceof HTMLElement && !overlay.hidden ? overlay.querySelector("h2")?.textContent : null;
  });

/**
 * Fills the first row as a complete text question.
 * @param {Page} page
 */
async function writeFirstQuestion(page) {
  await page.click("#tabBtnQuestions");
  await page.fill(control(0, "question"), "Capital of France?");
  await page.fill(control(0, "answer"), "Paris");
}

test("a new pack starts with one blank question and nothing to lose; an edit is guarded until saved", async (t) => {
  const page = await openNewPack(t);
  assert.equal(await statusOf(page), "✏️ New pack — configure details & add questions");
  assert.equal(await page.textContent("#creatorQuestionsBadge"), "(1)");
  assert.equal(await page.textContent(".creator-poster .poster-meta-bar span"), "❓ 1 Question (1 Round)");
  await page.click("#creatorBackToStudioBtn");
  assert.equal(await screenOf(page), "studioLibrary");

  await page.click("#studioCreatePackBtn");
  await page.fill("#creatorQuizName", `<b>Pub</b> & "Quiz"`);
  assert.equal(await statusOf(page), "● Unsaved changes");
  assert.equal(await page.textContent(".creator-poster h4"), `<b>Pub</b> & "Quiz"`);
  assert.equal(await page.locator(".creator-poster b").count(), 0);
  await page.waitForFunction(() => localStorage.getItem("triviaNight.creatorDraft")?.includes("Pub"));

  await page.click('.nav-item[data-route="home"]');
  assert.equal(await confirmTitle(page), "Unsaved quiz changes");
  await page.click("#confirmationModalCancelBtn");
  assert.equal(await screenOf(page), "creator");
  assert.equal(await page.inputValue("#creatorQuizName"), `<b>Pub</b> & "Quiz"`);

  await writeFirstQuestion(page);
  await page.click("#creatorFinalizeQuiz");
  await page.waitForFunction(() => !window.CreatorUnsavedChanges.hasChanges());
  assert.equal(await statusOf(page), "✓ All changes saved");
  assert.equal(await page.evaluate(() => localStorage.getItem("triviaNight.creatorDraft")), null);
  const [[id, name]] = await storedPacks(page);
  assert.match(id, /^custom-\d+$/);
  assert.equal(name, `<b>Pub</b> & "Quiz"`);
  assert.equal(await page.inputValue("#creatorPackId"), id);
  await page.click('.nav-item[data-route="home"]');
  assert.equal(await screenOf(page), "home");
});

test("the answer field always shows the answer that a save stores", async (t) => {
  const page = await openNewPack(t);
  await writeFirstQuestion(page);
  /** @param {string} type */
  const switchTo = (type) => page.selectOption(control(0, "type"), type);
  const visibleAnswer = () =>
    page.evaluate(
      () =>
        /** @type {HTMLInputElement | undefined} */ (
          [...document.querySelectorAll('[data-index="0"][data-field="answer"]')].find(
            (answer) => !answer.closest("[hidden]"),
          )
        )?.value,
    );

  await switchTo("mc");
  assert.equal(await visibleAnswer(), "A");
  for (const letter of "ABCD") await page.fill(control(0, `option${letter}`), `City ${letter}`);
  await page.selectOption(`${control(0, "answer")}[data-for="mc"]`, "C");
  await switchTo("text");
  assert.equal(await visibleAnswer(), "C");
  await switchTo("image");
  assert.equal(await visibleAnswer(), "C");
  assert.equal(await page.getAttribute('[data-index="0"][data-action="pick-media"]', "accept"), "image/*");
  await switchTo("music");
  assert.equal(await page.getAttribute('[data-index="0"][data-action="pick-media"]', "accept"), "audio/*");
  await switchTo("text");
  await page.fill(`${control(0, "answer")}[data-for="plain"]`, "Paris");
  await switchTo("mc");
  assert.equal(await visibleAnswer(), "A");
  await switchTo("text");

  await page.click("#creatorHeaderFinalizeBtn");
  await page.waitForFunction(() => !window.CreatorUnsavedChanges.hasChanges());
  const [[id]] = await storedPacks(page);
  const stored = await page.evaluate(async (id) => (await window.quizStorage.getQuiz(id))?.questions[0], id);
  assert.deepEqual([stored?.type, stored?.answer, stored?.options?.B], ["text", "A", "City B"]);
});

test("one save runs at a time, and an edit made while it runs stays unsaved", async (t) => {
  const page = await openNewPack(t);
  await writeFirstQuestion(page);
  await page.evaluate(() => {
    const storage = window.quizStorage;
    const save = storage.saveQuiz.bind(storage);
    /** @type {any} */ (window).saves = 0;
    storage.saveQuiz = async (id, pack) => {
      /** @type {any} */ (window).saves += 1;
      await new Promise((resume) => {
        /** @type {any} */ (window).resumeSave = resume;
      });
      return save(id, pack);
    };
  });

  await page.click("#creatorHeaderFinalizeBtn");
  await page.waitForFunction(() => /** @type {any} */ (window).resumeSave);
  assert.equal(await page.isDisabled("#creatorHeaderExportBtn"), true);
  await page.evaluate(() => {
    for (const id of ["creatorHeaderFinalizeBtn", "creatorFinalizeQuiz", "creatorHeaderPlayBtn"]) {
      /** @type {HTMLButtonElement} */ (document.getElementById(id)).disabled = false;
      document.getElementById(id)?.click();
    }
    document
      .querySelector(".creator-poster [data-action='play-now']")
      ?.dispatchEvent(new MouseEvent("click", { bubbles: true }));
  });
  await page.fill(control(0, "question"), "Capital of Italy?");
  await page.evaluate(() => /** @type {any} */ (window).resumeSave());
  await page.waitForFunction(() => document.getElementById("creatorDraftStatusText")?.textContent?.startsWith("●"));
  await page.waitForFunction(
    () => !(/** @type {HTMLButtonElement} */ (document.getElementById("creatorHeaderFinalizeBtn")).disabled),
  );

  assert.equal(await page.evaluate(() => /** @type {any} */ (window).saves), 1);
  assert.equal((await storedPacks(page)).length, 1);
  assert.equal(await hasChanges(page), true);
  assert.equal(await screenOf(page), "creator");
  const [[id]] = await storedPacks(page);
  const stored = await page.evaluate(async (id) => (await window.quizStorage.getQuiz(id))?.questions[0].question, id);
  assert.equal(stored, "Capital of France?");
});

test("a Pack ID moves the pack, asks before it replaces another, and a refused save changes nothing", async (t) => {
  const page = await openNewPack(t);
  await writeFirstQuestion(page);
  await page.click("#creatorHeaderFinalizeBtn");
  await page.waitForFunction(() => !window.CreatorUnsavedChanges.hasChanges());
  const [[firstId]] = await storedPacks(page);

  await page.click("#tabBtnDetails");
  await page.fill("#creatorPackId", "pub-night");
  await page.click("#creatorHeaderFinalizeBtn");
  await page.waitForFunction(() => !window.CreatorUnsavedChanges.hasChanges());
  assert.deepEqual(await storedPacks(page), [["pub-night", "My Custom Quiz"]]);
  assert.notEqual(firstId, "pub-night");

  await page.click("#creatorBackToStudioBtn");
  await page.click("#studioCreatePackBtn");
  await writeFirstQuestion(page);
  await page.click("#tabBtnDetails");
  await page.fill("#creatorQuizName", "Second");
  await page.fill("#creatorPackId", " pub-night ");
  await page.click("#creatorHeaderFinalizeBtn");
  await page.waitForFunction(() => document.querySelector("#confirmationModalOverlay:not([hidden])"));
  assert.equal(await confirmTitle(page), "Replace another pack?");
  await page.click("#confirmationModalCancelBtn");
  await page.waitForFunction(() => document.getElementById("creatorDraftStatusText")?.textContent?.startsWith("⚠️"));
  assert.equal(
    await statusOf(page),
    '⚠️ Not saved: the Pack ID "pub-night" belongs to "My Custom Quiz". Choose another Pack ID to keep both.',
  );
  assert.deepEqual(await storedPacks(page), [["pub-night", "My Custom Quiz"]]);
  assert.equal(await hasChanges(page), true);

  await page.fill("#creatorPackId", "default");
  await page.click("#creatorHeaderFinalizeBtn");
  await page.waitForFunction(() => document.getElementById("creatorDraftStatusText")?.textContent?.startsWith("❌"));
  assert.equal(await statusOf(page), "❌ Save failed: Official KettleQuarry packs cannot be modified.");
  assert.equal(await page.textContent("#toast"), "Save failed: Official KettleQuarry packs cannot be modified.");
  assert.deepEqual([await hasChanges(page), await page.inputValue("#creatorPackId")], [true, "default"]);

  await page.fill("#creatorPackId", "pub-night");
  await page.click("#creatorHeaderFinalizeBtn");
  await page.click("#confirmationModalConfirmBtn");
  await page.waitForFunction(() => !window.CreatorUnsavedChanges.hasChanges());
  assert.deepEqual(await storedPacks(page), [["pub-night", "Second"]]);
});

test("a preview plays the row as it stands and gives the game and the editor back, however it ends", async (t) => {
  const page = await openNewPack(t);
  const gameQuestions = await page.evaluate(() => window.roundQuestions(0).length);
  await writeFirstQuestion(page);
  await page.selectOption(control(0, "type"), "image");
  await page.setInputFiles('[data-index="0"][data-action="pick-media"]', PICTURE);
  assert.equal(await page.inputValue(control(0, "media")), "media/custom-pack/Pub Photo (1).png");
  await page.fill(control(0, "question"), "Where is this pub?");

  /** @type {[string, (page: Page) => Promise<void>, string | null][]} The way out, and what it asks on the way. */
  const endings = [
    ["Exit Preview", (page) => page.click("#exitPreviewBtn"), null],
    ["the logo", (page) => page.click("#topbarLogoImg"), "Unsaved quiz changes"],
    [
      "the final screen",
      async (page) => {
        await page.click("#showAnswersButton");
        await page.click("#revealAllButton");
        await page.click("#continueButton");
        await page.click("#restartButton2");
      },
      "Unsaved quiz changes",
    ],
  ];
  for (const [ending, end, question] of endings) {
    // Only the timer leads on from a previewed question; here it runs out after a second.
    const isTimed = ending === "the final screen";
    await page.evaluate((isTimed) => {
      /** @type {HTMLInputElement} */ (
        document.querySelector(`input[value="${isTimed ? "timer" : "manual"}"]`)
      ).checked = true;
      /** @type {HTMLInputElement} */ (document.getElementById("timerSecondsInput")).value = "1";
    }, isTimed);
    await page.click('[data-index="0"][data-action="preview"]');
    await page.waitForSelector("#questionScreen:not([hidden])");
    assert.equal(await confirmTitle(page), null, ending);
    assert.equal(await page.textContent("#questionText"), "Where is this pub?");
    assert.match((await page.getAttribute("#mediaArea img", "src")) ?? "", /^blob:/, ending);
    assert.equal(await page.isVisible("#exitPreviewBtn"), true);

    await end(page);
    await page.waitForFunction(() => !window.isPreviewMode);
    if (question) await page.waitForSelector("#confirmationModalOverlay:not([hidden])");
    assert.equal(await confirmTitle(page), question, ending);
    if (question) await page.click("#confirmationModalCancelBtn");
    assert.equal(await screenOf(page), "creator", ending);
    assert.equal(await page.evaluate(() => window.roundQuestions(0).length), gameQuestions, ending);
    assert.equal(await hasChanges(page), true, ending);
    assert.equal(await page.inputValue(control(0, "media")), "media/custom-pack/Pub Photo (1).png");
  }

  await page.click("#creatorHeaderFinalizeBtn");
  await page.waitForFunction(() => !window.CreatorUnsavedChanges.hasChanges());
  const [[id]] = await storedPacks(page);
  const media = await page.evaluate(async (id) => (await window.quizStorage.getQuiz(id))?.questions[0].media, id);
  assert.match(media ?? "", /^data:image\/png;base64,/);
});

test("a CSV file loads as a spreadsheet wrote it, and only with the user's word over written questions", async (t) => {
  const page = await openNewPack(t);
  await page.click("#tabBtnQuestions");
  /**
   * @param {string} name
   * @param {string | Buffer} content
   */
  const load = (name, content) =>
    page.setInputFiles("#creatorImportCSV", { name, mimeType: "text/csv", buffer: Buffer.from(content) });
  const spreadsheet =
    "\uFEFFRound,Type,Category,Question,Answer,Media,OptionA,OptionB,OptionC,OptionD\r\n" +
    '1,text,Géographie,"Which city is\r\ncalled ""the Big Apple""?",New York,,,,,\r\n' +
    "2,MC,,Plus grand océan ?,b,,Atlantique,Pacifique,Indien,Arctique\r\n";

  await load("Quiz-Night.csv", spreadsheet);
  // The file is read after the picker closes.
  await page.waitForFunction(() => document.getElementById("creatorDraftStatusText")?.textContent?.startsWith("✅"));
  assert.equal(await statusOf(page), '✅ Loaded 2 questions from "Quiz-Night.csv"');
  assert.equal(await page.inputValue("#creatorQuizName"), "Quiz Night");
  assert.equal(await page.inputValue(control(0, "question")), 'Which city is\ncalled "the Big Apple"?');
  assert.equal(await page.inputValue(control(0, "category")), "Géographie");
  assert.equal(await page.inputValue(control(1, "category")), "General Knowledge");
  assert.equal(await page.inputValue(`${control(1, "answer")}[data-for="mc"]`), "B");
  assert.equal(await page.inputValue(control(1, "optionB")), "Pacifique");
  assert.equal(await hasChanges(page), true);

  await load("other.csv", "round,type,question,answer,media\n1,text,Q,A,\n");
  await page.waitForSelector("#confirmationModalOverlay:not([hidden])");
  assert.equal(await confirmTitle(page), "Replace all questions?");
  await page.click("#confirmationModalCancelBtn");
  await page.waitForFunction(() => document.getElementById("creatorDraftStatusText")?.textContent?.startsWith("CSV"));
  assert.equal(await statusOf(page), "CSV import cancelled — your questions were not changed.");
  assert.equal(await page.textContent("#creatorQuestionsBadge"), "(2)");

  /** @type {[string, string | Buffer, string][]} */
  const refused = [
    ["empty.csv", "", "❌ The CSV has no question rows."],
    [
      "photo.csv",
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 0x0d]),
      "❌ This file is not a CSV question file: it holds binary data.",
    ],
    ["bad.csv", "round,type,question,answer\n1,text,Q,A\n", "❌ Missing CSV columns: media"],
  ];
  for (const [name, content, status] of refused) {
    await load(name, content);
    await page.click("#confirmationModalConfirmBtn");
    await page.waitForFunction(() => document.getElementById("creatorDraftStatusText")?.textContent?.startsWith("❌"));
    assert.equal(await statusOf(page), status, name);
    assert.equal(await page.textContent("#creatorQuestionsBadge"), "(2)", name);
    await page.evaluate(() => {
      /** @type {HTMLElement} */ (document.getElementById("creatorDraftStatusText")).textContent = "";
    });
  }
});

test("copies start unsaved under a new name; built-in and official packs are not edited", async (t) => {
  const page = await openNewPack(t);
  await writeFirstQuestion(page);
  await page.click("#tabBtnDetails");
  await page.fill("#creatorQuizName", "Pub Night");
  await page.selectOption("#creatorDifficulty", "Hard");
  await page.click("#creatorHeaderFinalizeBtn");
  await page.waitForFunction(() => !window.CreatorUnsavedChanges.hasChanges());
  const [[id]] = await storedPacks(page);

  await page.evaluate((id) => window.openCreatorCopy(id), id);
  await page.waitForFunction(() => document.getElementById("creatorDraftStatusText")?.textContent?.startsWith("📋"));
  assert.equal(await statusOf(page), '📋 Copied "Pub Night" — click Save to save as new pack');
  assert.deepEqual(
    [await page.inputValue("#creatorQuizName"), await page.inputValue("#creatorPackId"), await hasChanges(page)],
    ["Pub Night-COPY", "", true],
  );
  await page.click("#creatorHeaderFinalizeBtn");
  await page.waitForFunction(() => !window.CreatorUnsavedChanges.hasChanges());
  assert.equal((await storedPacks(page)).length, 2);

  await page.evaluate(async (id) => {
    const pack = /** @type {QuizPack} */ (await window.quizStorage.getQuiz(id));
    await window.quizStorage.saveQuiz(id, { ...pack, difficulty: "Extreme", audience: "Pirates" });
    await window.openCreatorEdit(id);
  }, id);
  assert.deepEqual([await page.inputValue("#creatorDifficulty"), await page.inputValue("#creatorAudience")], ["", ""]);
  assert.match((await page.textContent(".creator-poster .poster-cover-badges")) ?? "", /📶 Easy/);

  /** @type {[string, string][]} */
  const refusals = [
    ["openCreatorEdit", "default"],
    ["openCreatorCopy", "music"],
  ];
  for (const [opener, packId] of refusals) {
    await page.evaluate(([opener, packId]) => /** @type {any} */ (window)[opener](packId), [opener, packId]);
    assert.equal(await page.textContent("#toast"), "Official KettleQuarry packs cannot be edited or copied.");
  }
  await page.evaluate(() => window.openCreatorEdit("nothing-here"));
  assert.equal(await page.textContent("#toast"), "Quiz pack not found.");
  assert.equal(await page.inputValue("#creatorQuizName"), "Pub Night");
});

test("a stored pack with an entry that is no question opens without it, to edit and to copy", async (t) => {
  const page = await openPage(t);
  await page.evaluate(async () => {
    const question = (/** @type {string} */ text) => ({
      round: 1,
      type: /** @type {const} */ ("text"),
      question: text,
      answer: "A",
      media: "",
    });
    await window.quizStorage.saveQuiz("holey", {
      name: "Holey Night",
      questions: [question("One?"), question("Two?")],
    });
    // As a hand-edited file stores it: the store reads such an entry as it stands.
    const database = /** @type {any} */ (window.quizStorage.driver).db;
    const record = await database.get("quizzes", "holey");
    await database.put({ quizzes: { ...record, questions: [record.questions[0], null, record.questions[1]] } });
  });
  for (const opener of ["openCreatorEdit", "openCreatorCopy"]) {
    await page.evaluate((opener) => /** @type {any} */ (window)[opener]("holey"), opener);
    const questions = await page.$$eval('#creatorQuestionList [data-field="question"]', (fields) =>
      fields.map((field) => /** @type {HTMLInputElement} */ (field).value),
    );
    assert.deepEqual([opener, questions], [opener, ["One?", "Two?"]]);
    assert.equal(await page.textContent("#toast"), "1 unreadable question left out.");
  }
});
