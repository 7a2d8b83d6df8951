import assert from "node:assert/strict";
import { test } from "node:test";
import { openLibrary, packageFiles, pickedFile, pictureQuestion, question } from "../support/library.js";

/**
 * The content of the file that each question of a stored pack names.
 * @param {import("../support/memory-disk.js").MemoryDisk} disk
 * @param {string} id
 * @returns {string[]}
 */
const picturesOf = (disk, id) =>
  disk
    .json(`quizzes/${id}/quiz.json`)
    .questions.map((/** @type {QuizQuestion} */ { media }) => disk.text(`quizzes/${id}/${media}`));

test("a save writes the pack, its manifest, its entry and its picked files, and updates what it was given", async () => {
  const { storage, disk } = await openLibrary();
  const embedded = question({ round: 2, media: "data:image/png;base64,AAAA", note: "kept" });
  const packData = {
    name: "Night",
    coverImage: "blob:2",
    _tempCoverFile: pickedFile("cover art.png", "cover"),
    questions: [pictureQuestion("My Photo (1)..jpg", "photo"), { ...embedded, resolvedMedia: "stale" }],
  };
  await storage.saveQuiz("night", packData);

  const questions = [question({ type: "image", media: "media/My_Photo__1__.jpg" }), embedded];
  const coverImage = "media/cover_cover_art.png";
  const identity = { packVersion: "1.0.0", name: "Night" };
  const details = {
    ...{ description: "", author: "", category: "", difficulty: "Easy", audience: "All Ages", tags: [], coverImage },
    ...{ theme: "kettlequarry-classic", questionCount: 2, roundCount: 2 },
  };
  const manifest = { formatVersion: 1, id: "night", ...identity, type: "kqquiz", ...details };
  assert.equal(disk.text("quizzes/night/quiz.json"), JSON.stringify({ ...identity, ...details, questions }, null, 2));
  assert.equal(disk.text("quizzes/night/manifest.json"), JSON.stringify(manifest, null, 2));
  assert.equal(
    disk.text("library.json"),
    JSON.stringify({ night: { id: "night", ...identity, ...details, source: "local" } }),
  );
  assert.deepEqual(disk.names("quizzes/night"), ["manifest.json", "media", "quiz.json"]);
  assert.equal(disk.text(`quizzes/night/${coverImage}`), "cover");
  assert.deepEqual(packData, { name: "Night", coverImage, questions });

  const read = await storage.getQuiz("night");
  assert.deepEqual(
    [read?.resolvedCoverImage, ...(read?.questions.map(({ resolvedMedia }) => resolvedMedia) ?? [])],
    [
      `asset://localhost/data/quizzes/night/${coverImage}`,
      `asset://localhost/data/quizzes/night/${questions[0].media}`,
      undefined,
    ],
  );
});

test("picked files that share a name each stay with their question, however often the pack is saved", async () => {
  const { storage, disk } = await openLibrary();
  await storage.saveQuiz("night", { questions: [pictureQuestion("a_b.png", "stored")] });
  const rows = [
    pictureQuestion("a b.png", "first"),
    pictureQuestion("a+b.png", "other"),
    question({ media: "a_b.png" }),
  ];
  for (const contents of [
    ["first", "other", "stored"],
    ["first", "other", "stored"],
    ["other", "stored"],
    ["other", "stored"],
  ]) {
    await storage.saveQuiz("night", { questions: rows.slice(-contents.length).map((row) => ({ ...row })) });
    assert.deepEqual(picturesOf(disk, "night"), contents);
    assert.equal(disk.names("quizzes/night/media").length, contents.length);
  }
});

test("a reference without a file refuses the save, and the caller keeps its picked files", async () => {
  const { storage, disk } = await openLibrary();
  await storage.saveQuiz("night", { questions: [pictureQuestion("a.png", "old")] });
  disk.put("quizzes/night/media/folder/x.png", "x");
  for (const media of ["media/x.png", "media/folder", "media/../quiz.json", "../night/quiz.json", "blob:3"]) {
    const picked = pictureQuestion("a.png", "new");
    await assert.rejects(storage.saveQuiz("night", { questions: [picked, question({ media })] }), {
      message: `Referenced media file is missing: ${media}`,
    });
    assert.deepEqual(picturesOf(disk, "night"), ["old"]);
    assert.ok(picked._tempFile);
  }
});

test("a save removes the files that nothing names, but leaves subfolders and names with odd characters", async () => {
  const { storage, disk } = await openLibrary();
  const named = ["media/track #1.mp3", "media/a%20b.png", "media/social-media/logo.png"];
  const files = Object.fromEntries([...named, "media/logo.png", "media/spare/x.png"].map((path) => [path, path]));
  const questions = named.map((media) => question({ media }));
  await storage.saveKQQuizFromFiles(null, packageFiles({ quiz: { questions }, files }), "Night");

  await storage.saveQuiz("night", { name: "Night", questions });
  assert.deepEqual(picturesOf(disk, "night"), named);
  assert.deepEqual(disk.names("quizzes/night/media"), ["a%20b.png", "social-media", "spare", "track #1.mp3"]);
});

test("a copy takes the source's media without overwriting, and needs them only when it names some", async () => {
  const { storage, disk } = await openLibrary();
  for (const name of ["a.png", "deep/b.png", "c.png"]) disk.put(`quizzes/source/media/${name}`, `source ${name}`);
  disk.put("quizzes/copy/media/c.png", "own");
  const questions = ["media/a.png", "media/deep/b.png", "media/c.png"].map((media) => question({ media }));
  await storage.saveQuiz("copy", { questions, _copyMediaFromQuizId: "source" });
  assert.deepEqual(picturesOf(disk, "copy"), ["source a.png", "source deep/b.png", "own"]);

  await assert.rejects(storage.saveQuiz("other", { questions, _copyMediaFromQuizId: "bare" }), {
    message: "Cannot copy quiz media: source folder for bare is missing.",
  });
  await storage.saveQuiz("other", { questions: [pictureQuestion("new.png", "new")], _copyMediaFromQuizId: "bare" });
  assert.deepEqual(picturesOf(disk, "other"), ["new"]);
});

test("a copy's media saved over a stored pack replace it whole, and a refused save leaves it as it was", async () => {
  const { storage, disk } = await openLibrary();
  for (const id of ["night", "before", "after"]) {
    await storage.saveQuiz(id, { name: id, questions: [pictureQuestion("a.png", `${id} a`)] });
  }
  const questions = [question({ media: "media/a.png" })];
  await assert.rejects(
    storage.saveQuiz("night", {
      questions: [...questions, question({ media: "gone.png" })],
      _copyMediaFromQuizId: "before",
    }),
    { message: "Referenced media file is missing: media/gone.png" },
  );
  assert.deepEqual([picturesOf(disk, "night"), picturesOf(disk, "before")], [["night a"], ["before a"]]);

  await storage.saveQuiz("night", { name: "New", questions, _copyMediaFromQuizId: "before" });
  assert.deepEqual([picturesOf(disk, "night"), picturesOf(disk, "before")], [["before a"], ["before a"]]);
  assert.deepEqual(Object.keys(disk.json("library.json")), ["night", "before", "after"]);
  assert.equal(disk.json("quizzes/night/manifest.json").name, "New");
  assert.deepEqual(disk.names("."), ["library.json", "quizzes"]);
});
