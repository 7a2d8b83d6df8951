/** The library in a plain browser: packs in the browser's own IndexedDB, and the move of the earliest packs into it. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openPage, reloadPage } from "../support/browser.js";

const IN_DATABASE_KEY = "triviaNight.migratedToIDB";
const LEGACY_KEY = "triviaNight.customPacks";

/**
 * The records of both stores, and the names of all stores, as the database holds them.
 * @param {import("playwright-core").Page} page
 */
const databaseContent = (page) =>
  page.evaluate(async () => {
    const opening = indexedDB.open("KettleQuarryDB");
    /** @type {IDBDatabase} */
    const database = await new Promise((resolve, reject) => {
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
    });
    /** @returns {Promise<any[]>} */
    const all = (/** @type {string} */ store) =>
      new Promise((resolve) => {
        const request = database.transaction(store).objectStore(store).getAll();
        request.onsuccess = () => resolve(request.result);
      });
    const content = {
      version: database.version,
      stores: [...database.objectStoreNames],
      registry: await all("registry"),
      quizzes: await all("quizzes"),
    };
    database.close();
    return content;
  });

/**
 * Changes the database behind the driver's back, as a page closed between two writes, or an earlier version, leaves it.
 * @param {import("playwright-core").Page} page
 * @param {[store: string, change: "put" | "delete", value: unknown][]} changes
 */
const changeDatabase = (page, changes) =>
  page.evaluate(async (wanted) => {
    const opening = indexedDB.open("KettleQuarryDB");
    await new Promise((resolve, reject) => {
      opening.onsuccess = () => {
        const transaction = opening.result.transaction(["registry", "quizzes"], "readwrite");
        for (const [store, change, value] of wanted) {
          if (change === "put") transaction.objectStore(store).put(value);
          else transaction.objectStore(store).delete(/** @type {string} */ (value));
        }
        transaction.oncomplete = () => resolve(opening.result.close());
        transaction.onerror = () => reject(transaction.error);
      };
    });
  }, changes);

/** @param {import("playwright-core").Page} page */
const storedIds = (page) =>
  page.evaluate(async () =>
    [...(await window.quizStorage.listQuizzes())].filter(([, { source }]) => source !== "bundled").map(([id]) => id),
  );

test("packs are kept in the browser's database, their pictures and sounds inside them", async (t) => {
  const page = await openPage(t);
  /** @type {string[]} */
  const alerts = [];
  page.on("dialog", (dialog) => {
    alerts.push(dialog.message());
    dialog.dismiss();
  });
  assert.deepEqual(await databaseContent(page), {
    ...{ version: 1, stores: ["media", "quizzes", "registry"], registry: [], quizzes: [] },
  });
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), IN_DATABASE_KEY), "true");

  const saved = await page.evaluate(async () => {
    const file = (/** @type {string} */ name, /** @type {string} */ type) => new File(["bytes"], name, { type });
    const packData = /** @type {PackData} */ ({
      name: "Night",
      _tempCoverFile: file("cover.png", "image/png"),
      _copyMediaFromQuizId: "elsewhere",
      questions: [
        { round: 2, type: "music", question: "Q?", answer: "A", media: "", _tempFile: file("a.wav", "audio/wav") },
        { round: 2, type: "text", question: "Q?", answer: "A", media: "", _tempObjectUrl: "blob:x", note: "kept" },
      ],
    });
    for (const id of ["night", "constructor", "__proto__", "123"]) await window.quizStorage.saveQuiz(id, packData);
    return packData;
  });
  const coverImage = "data:image/png;base64,Ynl0ZXM=";
  const questions = [
    { round: 2, type: "music", question: "Q?", answer: "A", media: "data:audio/wav;base64,Ynl0ZXM=" },
    { round: 2, type: "text", question: "Q?", answer: "A", media: "", note: "kept" },
  ];
  assert.deepEqual(saved, { name: "Night", coverImage, questions });

  const entry = {
    ...{ id: "night", packVersion: "1.0.0", name: "Night", description: "", author: "", category: "" },
    ...{ difficulty: "Easy", audience: "All Ages", tags: [], coverImage, theme: "kettlequarry-classic" },
    ...{ questionCount: 2, roundCount: 1, source: "local" },
  };
  const { registry, quizzes } = await databaseContent(page);
  assert.deepEqual(
    registry.map(({ id }) => id),
    ["123", "__proto__", "constructor", "night"],
  );
  assert.deepEqual(registry.at(-1), entry);
  assert.deepEqual(quizzes.at(-1), { ...entry, questions });

  await reloadPage(page);
  assert.deepEqual(await storedIds(page), ["123", "__proto__", "constructor", "night"]);
  assert.deepEqual(await page.evaluate(() => window.quizStorage.getQuiz("night")), { ...entry, questions });

  const outcomes = await page.evaluate(async () => {
    const storage = window.quizStorage;
    const refusal = (/** @type {Promise<unknown>} */ promise) => promise.then(String, (error) => error.message);
    return [
      await storage.markOfficialPack("night"),
      await storage.markOfficialPack("absent", "2.0.0"),
      await refusal(storage.saveQuiz("night", { name: "Over", questions: [] })),
      await storage.exportKQQuiz("night"),
      await refusal(storage.saveKQQuizFromFiles(null, new Map(), "Night")),
      await storage.deleteQuiz("123"),
      await storage.deleteQuiz("absent"),
    ];
  });
  assert.deepEqual(outcomes, [
    true,
    false,
    "Official KettleQuarry packs cannot be modified.",
    undefined,
    "Importing .kqquiz is not supported in the web browser.",
    undefined,
    undefined,
  ]);
  assert.deepEqual(alerts, ["Exporting KQQuiz is only supported in the desktop app."]);
  const marked = await databaseContent(page);
  for (const record of [marked.registry.at(-1), marked.quizzes.at(-1)]) {
    assert.deepEqual([record.source, record.isReadonly, record.packVersion], ["official", true, "1.0.0"]);
  }
  assert.deepEqual(await storedIds(page), ["__proto__", "constructor", "night"]);
});

test("a pack with only one of its two records is not read", async (t) => {
  const page = await openPage(t);
  await page.evaluate(() => window.quizStorage.saveQuiz("half", { name: "Half", questions: [] }));
  await changeDatabase(page, [
    ["quizzes", "delete", "half"],
    ["registry", "put", { id: "lonely", name: "Lonely", source: "local" }],
  ]);
  const outcomes = await page.evaluate(async () => {
    const storage = window.quizStorage;
    return [await storage.getQuiz("half"), await storage.getQuiz("lonely"), await storage.markOfficialPack("half")];
  });
  assert.deepEqual(outcomes, [null, null, false]);
});

test("the earliest packs move into the database once, and a move that fails is tried again", async (t) => {
  const legacy = {
    night: { name: "Night", theme: "neon-stage", questions: [{ round: 3, type: "text", question: "Q?", answer: "A" }] },
    ["__proto__"]: { name: "Odd", questions: [] },
    taken: { name: "Not this one", questions: [] },
  };
  for (const damaged of ["{", "[1]", "null"]) {
    /** @type {string[]} */
    const logged = [];
    const page = await openPage(t, { keys: { [LEGACY_KEY]: damaged } });
    page.on("console", (message) => logged.push(message.text()));
    for (let start = 0; start < 2; start++) {
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), IN_DATABASE_KEY), null, damaged);
      assert.deepEqual(await storedIds(page), []);
      await reloadPage(page);
    }
    assert.ok(
      logged.some((line) => line.startsWith("Migration from localStorage failed:")),
      damaged,
    );

    await changeDatabase(page, [
      ["registry", "put", { id: "taken", name: "Taken", source: "local" }],
      ["quizzes", "put", { id: "taken" }],
    ]);
    await page.evaluate(([key, value]) => localStorage.setItem(key, value), [LEGACY_KEY, JSON.stringify(legacy)]);
    await reloadPage(page);
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), IN_DATABASE_KEY), "true");
    const listed = await page.evaluate(async () =>
      [...(await window.quizStorage.listQuizzes()).values()]
        .filter(({ source }) => source !== "bundled")
        .map(({ id, name, theme, questionCount, roundCount }) => [id, name, theme, questionCount, roundCount]),
    );
    assert.deepEqual(listed, [
      ["__proto__", "Odd", "kettlequarry-classic", 0, 1],
      ["night", "Night", "neon-stage", 1, 1],
      ["taken", "Taken", undefined, undefined, undefined],
    ]);
    const { registry, quizzes } = await databaseContent(page);
    assert.deepEqual(registry[1], {
      ...{ id: "night", name: "Night", theme: "neon-stage", source: "local", questionCount: 1, roundCount: 1 },
    });
    assert.deepEqual(quizzes[1], { id: "night", questions: legacy.night.questions });
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), LEGACY_KEY), JSON.stringify(legacy));
  }
});
