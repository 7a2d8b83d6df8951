/**
 * No pack may be lost, wherever a change stops. Each change is run with its Nth file operation failing, and with the
 * process dying at it, for every N. A struck write leaves half a file and a struck removal part of a folder.
 */
/** @import { StorageManager } from "../../page/storage/storage-manager.js" */
/** @import { Fault, MemoryDisk } from "../support/memory-disk.js" */
import assert from "node:assert/strict";
import { test } from "node:test";
import { isDeepStrictEqual } from "node:util";
import { storePack } from "../../page/editor/pack-record.js";
import { openLibrary, packageFiles, pickedFile, pictureQuestion, question, storedIds } from "../support/library.js";

/**
 * Every listed pack as the host would meet it: its name and cover, and its questions, with the bytes of the files that
 * they name. It fails when a pack cannot be read or names a file, a cover included, that is not there.
 * @param {MemoryDisk} disk
 */
async function packsAfterRestart(disk) {
  const { storage } = await openLibrary(disk);
  const packs = new Map();
  for (const id of await storedIds(storage)) {
    const pack = await storage.getQuiz(id);
    assert.ok(pack, `${id} is listed but cannot be read`);
    const contentOf = (/** @type {string} */ reference) => reference && disk.text(`quizzes/${id}/${reference}`);
    packs.set(id, [
      `${pack.name} ${contentOf(pack.coverImage)}`,
      ...pack.questions.map(({ question, media }) => `${question} ${contentOf(media)}`),
    ]);
  }
  for (const id of disk.names("quizzes")) {
    assert.ok(packs.has(id) || !(await storage.getQuiz(id)), `${id} is there but not listed`);
  }
  return packs;
}

async function startingDisk() {
  const { storage, disk } = await openLibrary();
  for (const id of ["before", "night", "after"]) {
    const questions = [pictureQuestion("a.png", `old a of ${id}`), pictureQuestion("b.png", `old b of ${id}`)];
    await storage.saveQuiz(id, { name: id, _tempCoverFile: pickedFile("old.png", "old cover"), questions });
  }
  return disk;
}

const newPack = () => ({
  name: "New",
  _tempCoverFile: pickedFile("new.png", "new cover"),
  questions: [{ ...pictureQuestion("a.png", "new a"), question: "New?" }],
});

const newPackage = () =>
  packageFiles({
    manifest: { id: "fresh" },
    quiz: { coverImage: "media/new.png", questions: [question({ question: "New?", media: "media/a.png" })] },
    files: { "media/a.png": "new a", "media/new.png": "new cover" },
  });

/** What the editor stores when its Pack ID names the pack "night", which the user agreed to replace. */
const replacingNight = () => ({
  name: "New",
  _tempCoverFile: pickedFile("new.png", "new cover"),
  questions: [question({ question: "New?", media: "media/a.png" })],
  _copyMediaFromQuizId: "before",
});

/**
 * @typedef {object} Change
 * @property {(storage: StorageManager) => Promise<unknown>} run
 * @property {true} [isAllOrNothing]
 * @property {(storage: StorageManager) => Promise<unknown>} [firstStep] a change of two steps may stop between them
 */

/** @type {Record<string, Change>} */
const CHANGES = {
  "a first save": { run: (storage) => storage.saveQuiz("fresh", newPack()) },
  "a save over a pack": { run: (storage) => storage.saveQuiz("night", newPack()) },
  "a save of a copy": {
    run: (storage) =>
      storage.saveQuiz("fresh", { questions: [question({ media: "media/b.png" })], _copyMediaFromQuizId: "night" }),
  },
  "an editor's save that replaces another pack with a copy's media": {
    run: (storage) => storePack(storage, { targetId: "night", movesFrom: null, record: replacingNight() }),
    isAllOrNothing: true,
  },
  "an editor's move onto another pack": {
    run: (storage) => storePack(storage, { targetId: "night", movesFrom: "before", record: replacingNight() }),
    firstStep: (storage) => storage.saveQuiz("night", replacingNight()),
  },
  "a delete": { run: (storage) => storage.deleteQuiz("night") },
  "a marking": { run: (storage) => storage.markOfficialPack("night", "2.0.0") },
  "an install": { run: (storage) => storage.saveKQQuizFromFiles("fresh", newPackage(), "New"), isAllOrNothing: true },
  "a replacing install": {
    run: (storage) => storage.saveKQQuizFromFiles("night", newPackage(), "New"),
    isAllOrNothing: true,
  },
};

/**
 * The disk that each fault leaves behind.
 * @param {MemoryDisk} start
 * @param {Fault["kind"]} kind
 * @param {(storage: StorageManager) => Promise<unknown>} run
 */
async function* faultsOf(start, kind, run) {
  for (let at = 1; ; at++) {
    const { storage, disk } = await openLibrary(start.copy());
    disk.plan({ at, kind });
    const [{ status }] = await Promise.allSettled([run(storage)]);
    if (!disk.hasFaulted) return assert.ok(at > 5, "the change ran no file operations");
    yield { at, disk: disk.copy(), hasSucceeded: status === "fulfilled" };
  }
}

/**
 * @param {MemoryDisk} start
 * @param {(storage: StorageManager) => Promise<unknown>} run
 */
async function packsAfter(start, run) {
  const { storage, disk } = await openLibrary(start.copy());
  await run(storage);
  return packsAfterRestart(disk);
}

for (const [name, { run, isAllOrNothing, firstStep }] of Object.entries(CHANGES)) {
  for (const kind of /** @type {const} */ (["fails", "stops dead"])) {
    test(`${name} that ${kind} at any point leaves every pack wholly old or wholly new`, async () => {
      const start = await startingDisk();
      const oldPacks = await packsAfterRestart(start.copy());
      const newPacks = await packsAfter(start, run);
      const betweenSteps = firstStep ? [await packsAfter(start, firstStep)] : [];

      for await (const { at, disk, hasSucceeded } of faultsOf(start, kind, run)) {
        const allowed = hasSucceeded ? [newPacks] : isAllOrNothing ? [oldPacks] : [oldPacks, ...betweenSteps, newPacks];
        const packs = await packsAfterRestart(disk);
        assert.ok(
          allowed.some((expected) => isDeepStrictEqual(packs, expected)),
          `operation ${at}: ${JSON.stringify([...packs])}`,
        );
        assert.deepEqual(
          disk.names(".").filter((name) => name.startsWith("tmp_")),
          [],
          `operation ${at}`,
        );

        await run((await openLibrary(disk)).storage);
        assert.deepEqual(await packsAfterRestart(disk), newPacks, `tried again after operation ${at}`);
      }
    });
  }
}

test("a replacing install that fails puts the old pack back at once", async () => {
  const start = await startingDisk();
  const packFiles = (/** @type {MemoryDisk} */ disk) =>
    new Map([...disk.entries].filter(([path]) => !path.includes("library.json")));
  for await (const { at, disk, hasSucceeded } of faultsOf(start, "fails", CHANGES["a replacing install"].run)) {
    if (hasSucceeded) continue;
    assert.deepEqual(packFiles(disk), packFiles(start), `operation ${at}`);
    assert.equal(disk.json("library.json").night.name, "night", `operation ${at}`);
  }
});

test("the undoing of an install may be interrupted too, and never takes back a later save", async () => {
  const start = await startingDisk();
  const oldPacks = await packsAfterRestart(start.copy());
  for await (const crash of faultsOf(start, "stops dead", CHANGES["a replacing install"].run)) {
    if (crash.hasSucceeded) continue;
    for (let at = 1, isStruck = true; isStruck; at++) {
      const [stopped, failed] = [crash.disk.copy(), crash.disk.copy()];
      stopped.plan({ at, kind: "stops dead" });
      await Promise.allSettled([openLibrary(stopped)]);
      isStruck = stopped.hasFaulted;
      assert.deepEqual(await packsAfterRestart(stopped.copy()), oldPacks, `operations ${crash.at} and ${at}`);

      failed.plan({ at, kind: "fails" });
      const [started] = await Promise.allSettled([openLibrary(failed)]);
      if (started.status === "rejected" || !failed.hasFaulted) continue;
      await started.value.storage.saveQuiz("night", { name: "Later", questions: [question({ question: "Later?" })] });
      const later = (await packsAfterRestart(failed)).get("night");
      assert.deepEqual(later, ["Later ", "Later? "], `operations ${crash.at} and ${at}`);
    }
  }
});

test("a save's note garbled on the disk holds up no later change", async () => {
  const disk = await startingDisk();
  disk.put("tmp_save/after.json", "{");
  const { storage } = await openLibrary(disk);
  await storage.saveQuiz("night", { name: "Later", questions: [question({ question: "Later?" })] });
  assert.deepEqual((await packsAfterRestart(disk)).get("night"), ["Later ", "Later? "]);
  assert.equal(disk.names("").includes("tmp_save"), false);
});
