import assert from "node:assert/strict";
import { test } from "node:test";
import { sanitizeRelativeMediaPath } from "../../page/storage/media-reference.js";
import { migrateToPackFolders } from "../../page/storage/migrations.js";
import { storedFileUrl } from "../../page/storage/stored-file-url.js";
import { openLibrary, packageFiles, question, storedIds } from "../support/library.js";

const pack = (name = "Night") => ({ name, questions: [question()] });

test("built-in packs come first and stored ones keep their places, whatever their ids", async () => {
  const { storage, disk } = await openLibrary();
  assert.deepEqual([...(await storage.listQuizzes()).keys()], ["default", "music"]);
  assert.equal(disk.text("library.json"), "{}");
  assert.equal(await storage.getQuiz("constructor"), null);

  const ids = ["zebra", "__proto__", "123", 'a":{b', "constructor", "7"];
  await Promise.all(ids.map((id) => storage.saveQuiz(id, pack('"}\\":'))));
  await storage.saveQuiz("123", pack("Again"));
  await storage.markOfficialPack("7");
  await storage.deleteQuiz("zebra");

  const restarted = (await openLibrary(disk)).storage;
  assert.deepEqual([...(await restarted.listQuizzes()).keys()], ["default", "music", ...ids.slice(1)]);
  assert.equal((await restarted.getQuiz("__proto__"))?.id, "__proto__");
});

test("a built-in pack is listed with defaults and counts, and read as a copy without them", async () => {
  const { storage } = await openLibrary();
  const entry = (await storage.listQuizzes()).get("music");
  assert.deepEqual(
    [entry?.difficulty, entry?.theme, entry?.questionCount, entry?.isReadonly],
    ["Easy", undefined, 1, true],
  );
  entry?.tags.pop();
  (await storage.getQuiz("music"))?.questions.pop();
  assert.deepEqual(await storage.getQuiz("music"), {
    id: "music",
    name: "Pub",
    tags: ["built in"],
    questions: [question()],
    source: "bundled",
    isReadonly: true,
  });
});

test("built-in and official packs are protected, and a refusal does not stop the queue", async () => {
  const { storage, disk } = await openLibrary();
  await storage.saveKQQuizFromFiles(null, packageFiles(), "Night", { official: true });
  const before = disk.copy();
  const unmodifiable = { message: "Official KettleQuarry packs cannot be modified." };
  await assert.rejects(storage.saveQuiz("default", pack()), unmodifiable);
  await assert.rejects(storage.saveQuiz("night", pack()), unmodifiable);
  await assert.rejects(storage.deleteQuiz("music"), { message: "Cannot delete a bundled quiz pack." });
  await assert.rejects(storage.exportKQQuiz("music"), /cannot be exported, copied or edited/);
  assert.deepEqual(disk.entries, before.entries);

  await storage.deleteQuiz("night");
  assert.deepEqual(await storedIds(storage), []);
  assert.deepEqual(disk.names("quizzes"), []);
});

test("marking sets the registry and the pack's file, and keeps the version unless given one", async () => {
  const { storage, disk } = await openLibrary();
  assert.equal(await storage.markOfficialPack("night", "2.0.0"), false);
  await storage.saveQuiz("night", pack());
  for (const [given, packVersion] of [
    [null, "1.0.0"],
    ["2.0.0", "2.0.0"],
  ]) {
    assert.equal(await storage.markOfficialPack("night", given), true);
    for (const record of [disk.json("library.json").night, disk.json("quizzes/night/quiz.json")]) {
      assert.deepEqual([record.source, record.isReadonly, record.packVersion], ["official", true, packVersion]);
    }
  }
});

test("favourites toggle, outlive their packs and shrug off garbage", async () => {
  const { storage, keys } = await openLibrary();
  const favorites = async () =>
    [...(await storage.listQuizzes()).values()].filter((entry) => entry.isFavorite).map(({ id }) => id);
  keys.set("kq_favorites", '{"music":true}');
  assert.deepEqual(await favorites(), []);
  keys.set("kq_favorites", '["music","gone","music"]');
  await storage.toggleFavorite("music");
  await storage.toggleFavorite("default");
  assert.equal(keys.get("kq_favorites"), '["gone","default"]');
  await storage.saveQuiz("gone", pack());
  assert.deepEqual(await favorites(), ["default", "gone"]);
});

test("a disk that fails leaves the built-in packs", async () => {
  const { storage, disk, logged } = await openLibrary();
  disk.plan({ at: 1, kind: "stops dead" });
  assert.deepEqual([...(await storage.listQuizzes()).keys()], ["default", "music"]);
  assert.deepEqual(logged, ["StorageManager: Failed to list driver quizzes"]);
});

test("a lost or unreadable registry is rebuilt from the pack folders", async () => {
  for (const damage of [null, '{"night":', "[]", "null", '{"night":null}']) {
    const { storage, disk, logged } = await openLibrary();
    await storage.saveQuiz("night", { ...pack(), author: "Ann" });
    await storage.markOfficialPack("night");
    disk.put("quizzes/broken/quiz.json", "{");
    disk.put("quizzes/empty/notes.txt", "");
    disk.put("quizzes/interrupted/quiz.json.bak", JSON.stringify(pack()));
    if (damage === null) disk.delete("library.json");
    else disk.put("library.json", damage);

    assert.deepEqual(await storedIds(storage), ["interrupted", "night"]);
    const { author, source, packVersion, isReadonly } = disk.json("library.json").night;
    assert.deepEqual([author, source, packVersion, isReadonly], ["Ann", "local", undefined, undefined]);
    assert.ok(logged.includes("Failed to parse quizzes/broken/quiz.json during recovery:"));
  }
});

test("entries of earlier versions are repaired, and no run-time field is written back", async () => {
  const { storage, disk } = await openLibrary();
  const cover = "asset://localhost/%2Fold%2Fquizzes%2Fold%2Fmedia%2Fcover_x.png";
  disk.put("library.json", JSON.stringify({ old: { id: "old", coverImage: cover, isFavorite: true } }));
  disk.put("quizzes/old/quiz.json", JSON.stringify({ questions: [0, 1, 3].map((round) => question({ round })) }));

  const entry = (await storage.listQuizzes()).get("old");
  assert.equal(entry?.resolvedCoverImage, "asset://localhost/data/quizzes/old/media/cover_x.png");
  const repaired = { old: { id: "old", coverImage: "media/cover_x.png", questionCount: 3, roundCount: 2 } };
  assert.equal(disk.text("library.json"), JSON.stringify(repaired, null, 2));
});

test("reading lets the registry win, needs no entry, puts back a file moved aside, and needs a question list", async () => {
  const { storage, disk } = await openLibrary();
  await storage.saveKQQuizFromFiles(null, packageFiles({ quiz: { source: "official", note: "kept" } }), "Shown");
  disk.put("quizzes/unlisted/quiz.json", JSON.stringify(pack()));
  disk.put("quizzes/hollow/quiz.json", '{"name":"Hollow"}');
  disk.put("quizzes/interrupted/quiz.json.bak", JSON.stringify(pack("Interrupted")));

  const { name, source, note } = /** @type {any} */ (await storage.getQuiz("night"));
  assert.deepEqual([name, source, note], ["Shown", "local", "kept"]);
  assert.deepEqual(await storage.getQuiz("unlisted"), { id: "unlisted", source: "local", ...pack() });
  assert.equal(await storage.getQuiz("hollow"), null);
  assert.equal((await storage.getQuiz("interrupted"))?.name, "Interrupted");
  assert.deepEqual(disk.names("quizzes/interrupted"), ["quiz.json"]);
});

test("an unsafe id never changes a folder", async () => {
  const { storage, disk } = await openLibrary();
  await storage.saveQuiz("night", pack());
  disk.put("quizzes/a..b/quiz.json", JSON.stringify(pack()));
  // What ids that name no pack's folder would read: the library's own folder, and the data folder.
  disk.put("quizzes/quiz.json", JSON.stringify(pack("Not a pack")));
  disk.put("quiz.json", JSON.stringify(pack("Not a pack")));
  const before = disk.copy();
  const unsafeIds = [".", "..", "", "night/", "a..b"];
  const entries = unsafeIds.map((id) => [id, { id, coverImage: "media/x.png", questionCount: 1, roundCount: 1 }]);
  disk.put("library.json", JSON.stringify({ ...disk.json("library.json"), ...Object.fromEntries(entries) }));

  const listed = await storage.listQuizzes();
  assert.deepEqual(
    unsafeIds.map((id) => Boolean(listed.get(id)?.resolvedCoverImage)),
    [false, false, false, false, true],
  );
  for (const id of [".", "..", "", "./", "night/../.."]) assert.equal(await storage.getQuiz(id), null, id);
  for (const id of unsafeIds) {
    await assert.rejects(storage.saveQuiz(id, pack()), /A pack ID cannot/);
    // An empty target is none: the package keeps its own id.
    if (id) await assert.rejects(storage.saveKQQuizFromFiles(id, packageFiles(), "Night"), /A pack ID cannot/);
    assert.equal(await storage.markOfficialPack(id), true);
    await storage.deleteQuiz(id);
  }
  await openLibrary(disk);
  assert.deepEqual(disk.entries, before.entries);
});

test("media references are brought into the form media/<name>", () => {
  const cases = [
    [7, ""],
    ["photo.png", "media/photo.png"],
    ["media/a.png?v=2#top", "media/a.png"],
    ["assets/packs/media/family-fun/x.png", "media/family-fun/x.png"],
    ["a%20b.png", "media/a b.png"],
    ["a%zz.png", "media/a%zz.png"],
    ...["", "folder/a%20b.png", "C:\\pics\\a.png", "data:image/png;base64,media/A"].map((same) => [same, same]),
  ];
  for (const [given, expected] of cases) assert.equal(sanitizeRelativeMediaPath(given), expected);
});

test("a stored file's URL follows the data directory's separator", async () => {
  await openLibrary();
  const urls = ["/home/x/", "C:\\Users\\x", undefined].map((directory) => storedFileUrl(directory, "p", "media/a.png"));
  assert.deepEqual(urls, [
    "asset://localhost/home/x/quizzes/p/media/a.png",
    "asset://localhostC:\\Users\\x\\quizzes\\p\\media\\a.png",
    undefined,
  ]);
});

test("each browser pack comes over once, in the form it can, and only a failure that may pass is tried again", async () => {
  const { storage, disk, keys, logged } = await openLibrary();
  const embedded = question({ question: "Embedded?", media: "data:image/png;base64,AAAA" });
  /** @type {any[]} */
  const browserPacks = [
    { id: "a/b", name: "Slashed", source: "local", questions: [question()] },
    {
      id: "night",
      name: "Night",
      source: "local",
      coverImage: "cover.png",
      questions: [question({ media: "photo.png" }), embedded],
    },
    { id: "shop", name: "Shop", source: "official", questions: [question()] },
  ];
  const browserDriver = /** @type {StorageDriver} */ (
    /** @type {unknown} */ ({
      init: async () => {},
      listQuizzes: async () => new Map(browserPacks.map((pack) => [pack.id, pack])),
      getQuiz: async (/** @type {string} */ id) => structuredClone(browserPacks.find((pack) => pack.id === id) ?? null),
    })
  );
  let isDiskFull = true;
  const fileDriver = /** @type {StorageDriver} */ (
    /** @type {unknown} */ ({
      listQuizzes: () => storage.driver.listQuizzes(),
      saveQuiz: async (/** @type {string} */ id, /** @type {PackData} */ pack) => {
        if (isDiskFull && id !== "night") throw new Error("The disk is full.");
        await storage.driver.saveQuiz(id, pack);
      },
    })
  );
  const start = async () => {
    logged.length = 0;
    await migrateToPackFolders(browserDriver, fileDriver);
    return { ids: await storedIds(storage), flag: keys.get("triviaNight.nativeMigrated") ?? null };
  };
  keys.delete("triviaNight.nativeMigrated");

  assert.deepEqual(await start(), { ids: ["night"], flag: null });
  const night = disk.json("quizzes/night/quiz.json");
  assert.deepEqual([night.coverImage, night.questions], ["", [question(), embedded]]);
  assert.ok(logged.includes('Migrated pack "night" without the media that name no file: cover.png, photo.png'));
  await storage.deleteQuiz("night");

  isDiskFull = false;
  assert.deepEqual(await start(), { ids: ["a-b"], flag: "v1" });
  assert.equal(disk.json("quizzes/a-b/quiz.json").name, "Slashed");
  assert.ok(logged.some((line) => String(line).startsWith('Migrated pack "a/b" as "a-b"')));

  keys.set("triviaNight.nativeMigrated", "an older marker");
  assert.deepEqual(await start(), { ids: ["a-b"], flag: "v1" });
});
