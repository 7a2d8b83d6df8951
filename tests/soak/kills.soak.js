/**
 * Kills the real application dead at random moments while it saves, deletes and installs packs, and starts it again on
 * the same profile. Every pack must list and read wholly as it was before the change under way or wholly as that change
 * made it, with every file that it names; a pack that no change touched must be as it was.
 * Run by scripts/soak; KQ_SOAK_KILLS sets how many kills.
 */
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { childrenOf, launchApp, newProfile } from "../support/app.js";
import { randomFrom } from "./mutations.js";

const KILLS = Number(process.env.KQ_SOAK_KILLS ?? 100);
const SEED = Number(process.env.KQ_SOAK_SEED ?? 1);
const IDS = ["alpha", "bravo", "charlie", "delta"];

/** @typedef {import("../support/app.js").App} App */
/** @typedef {{ kind: "save" | "install" | "delete", id: string, generation: number }} Change */

/**
 * Runs one change in the page. Each generation of a pack writes text and files that say which generation they are.
 * @param {App} app
 * @param {Change} change
 * @param {number} mediaBytes
 */
function runChange(app, change, mediaBytes) {
  return app.run(
    async ({ kind, id, generation }, mediaBytes) => {
      const mark = `${id}:${generation}:`;
      const content = (/** @type {string} */ name) =>
        new TextEncoder().encode(`${mark}${name}:`.padEnd(mediaBytes, "."));
      const storage = /** @type {any} */ (window.quizStorage);
      if (kind === "delete") return storage.deleteQuiz(id);
      const names = ["one.png", "two.png", "three.wav"];
      if (kind === "save") {
        /** @type {Record<string, unknown>[]} */
        const questions = names.map((name, index) => ({
          round: 1 + index,
          type: name.endsWith(".wav") ? "music" : "image",
          question: `${mark}${index}`,
          answer: "A",
          media: `media/${name}`,
          _tempFile: new File([content(name)], name),
        }));
        questions.push({ round: 1, type: "text", question: `${mark}text`, answer: "B", media: "" });
        const cover = new File([content("cover.png")], "cover.png");
        return storage.saveQuiz(id, { name: `Pack ${id}`, questions, _tempCoverFile: cover });
      }
      const { strToU8 } = window.fflate;
      const quiz = {
        name: `Pack ${id}`,
        coverImage: "media/cover.png",
        questions: names.map((name, index) => ({
          round: 1 + index,
          type: name.endsWith(".wav") ? "music" : "image",
          question: `${mark}${index}`,
          answer: "A",
          media: `media/${name}`,
        })),
      };
      const manifest = { formatVersion: 1, type: "kqquiz", id, name: `Pack ${id}` };
      /** @type {Map<string, Uint8Array>} */
      const files = new Map([
        ["manifest.json", strToU8(JSON.stringify(manifest))],
        ["quiz.json", strToU8(JSON.stringify(quiz))],
      ]);
      for (const name of [...names, "cover.png"]) files.set(`media/${name}`, content(name));
      return storage.saveKQQuizFromFiles(id, files, `Pack ${id}`);
    },
    change,
    mediaBytes,
  );
}

/**
 * What the library holds now, as the page lists and reads it: for each pack, the one generation of all its texts and
 * files. It fails when a pack mixes generations, or names a file that is not there or not of its generation.
 * @param {App} app
 * @returns {Promise<Map<string, number>>}
 */
async function generationsOf(app) {
  const packs = await app.run(async () => {
    const storage = /** @type {any} */ (window.quizStorage);
    const listed = [...(await storage.listQuizzes()).values()].filter((entry) => entry.source !== "bundled");
    return Promise.all(
      listed.map(async (/** @type {any} */ entry) => ({ id: entry.id, pack: await storage.getQuiz(entry.id) })),
    );
  });
  const generations = new Map();
  for (const { id, pack } of packs) {
    assert.ok(pack, `${id} is listed but cannot be read`);
    const seen = new Set();
    for (const question of pack.questions) seen.add(question.question.split(":")[1]);
    for (const reference of [pack.coverImage, ...pack.questions.map((/** @type {any} */ question) => question.media)]) {
      if (!reference) continue;
      const file = path.join(app.dataFolder, "quizzes", id, reference);
      const text = readFileSync(file, "utf8").slice(0, 40);
      seen.add(text.split(":")[1]);
    }
    assert.equal(seen.size, 1, `${id} mixes generations ${[...seen]}`);
    generations.set(id, Number([...seen][0]));
  }
  return generations;
}

test(`${KILLS} kills during saves, deletes and installs lose and mix no pack`, async (t) => {
  const random = randomFrom(SEED);
  const profile = newProfile();
  /** @type {Map<string, number>} The generation of each pack that the library must hold. */
  const library = new Map();
  let generation = 0;
  let midChange = 0;
  let changes = 0;
  for (let kill = 0; kill < KILLS; kill++) {
    const app = await launchApp(t, { profile });
    const found = await generationsOf(app);
    assert.deepEqual(found, library, `after kill ${kill}`);

    const application = childrenOf(app.driverProcess.pid)[0];
    assert.ok(application, "the application's process");
    let isKilled = false;
    const delay = random.below(2500);
    const timer = setTimeout(() => {
      isKilled = true;
      process.kill(application, "SIGKILL");
    }, delay);
    /** @type {Change | null} */
    let pending = null;
    try {
      while (!isKilled) {
        const id = random.pick(IDS);
        const kind = library.has(id)
          ? random.pick(["save", "install", "delete", "save"])
          : random.pick(["save", "install"]);
        pending = { kind, id, generation: ++generation };
        await runChange(app, pending, 64 * 1024 + random.below(3 * 1024 * 1024));
        changes++;
        if (pending.kind === "delete") library.delete(id);
        else library.set(id, pending.generation);
        pending = null;
      }
    } catch (failure) {
      if (!isKilled) throw failure;
    }
    clearTimeout(timer);
    await app.close();

    const after = await launchApp(t, { profile });
    const result = await generationsOf(after);
    await after.close();
    if (pending) {
      midChange++;
      const { id, kind } = pending;
      const before = library.get(id);
      const isDone = kind === "delete" ? !result.has(id) : result.get(id) === pending.generation;
      const isUndone = result.get(id) === before;
      assert.ok(isDone || isUndone, `kill ${kill} during ${kind} of ${id}: found ${result.get(id)}, before ${before}`);
      if (isDone && kind === "delete") library.delete(id);
      else if (isDone) library.set(id, pending.generation);
    }
    assert.deepEqual(result, library, `kill ${kill}: packs that no change touched`);
    // Written as it goes, so that a run that stalls shows how far it came.
    process.stderr.write(
      `kill ${kill + 1} of ${KILLS}: during ${pending ? `${pending.kind} of ${pending.id}` : "no change"}\n`,
    );
  }
  t.diagnostic(`${KILLS} kills, ${midChange} during a change, over ${changes} finished changes`);
});
