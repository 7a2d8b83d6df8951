import assert from "node:assert/strict";
import { test } from "node:test";
import { strFromU8, unzipSync } from "fflate";
import { readPackage } from "../../page/storage/package-reader.js";
import { openLibrary, packageFiles, pickedFile, pictureQuestion, question, storedIds } from "../support/library.js";

const LIMIT = 50 * 1024 * 1024;
const BUILT_IN_REFUSAL = "Official KettleQuarry packs cannot be imported as editable copies or replaced.";

/** @param {number} count */
const manyFiles = (count) =>
  Object.fromEntries(Array.from({ length: count }, (_, index) => [`media/${index}.png`, "x"]));

/** @param {Record<string, unknown>} fields */
const withQuestion = (fields) => ({ quiz: { questions: [question(fields)] } });

test("an install stores the checked package and an entry made of its two records", async () => {
  const { storage, disk } = await openLibrary();
  disk.put("tmp_import_night/stale.txt", "left by an earlier version");
  const stored = question({ round: 1.5, type: "music", media: "media/deep/Clip.MP3", extra: { any: [1] } });
  const files = packageFiles({
    manifest: { id: " night ", formatVersion: 2, packVersion: "2.0.0", author: "Manifest", category: "Manifest" },
    quiz: {
      ...{ packVersion: "9.9.9", author: "Quiz", category: "", coverImage: { odd: true } },
      questions: [{ ...stored, resolvedMedia: "https://evil.example/", _tempObjectUrl: "https://evil.example/" }],
    },
    files: { "media/": "", "empty/": "", "media/deep/Clip.MP3": "clip", "notes.txt": "notes", ...manyFiles(496) },
  });
  assert.equal(await storage.saveKQQuizFromFiles(null, files, "Shown"), "night");

  assert.deepEqual(disk.names("."), ["library.json", "quizzes"]);
  assert.deepEqual(disk.names("quizzes/night"), ["empty", "manifest.json", "media", "notes.txt", "quiz.json"]);
  assert.equal(disk.names("quizzes/night/media").length, 497);
  assert.equal(disk.text("quizzes/night/media/deep/Clip.MP3"), "clip");
  assert.deepEqual(disk.json("quizzes/night/quiz.json").questions, [stored]);
  assert.deepEqual(disk.json("library.json").night, {
    ...{ id: "night", name: "Shown", description: "", author: "Quiz", category: "Manifest", difficulty: "Easy" },
    ...{ audience: "All Ages", tags: [], coverImage: { odd: true }, theme: "kettlequarry-classic" },
    ...{ questionCount: 1, roundCount: 1, packVersion: "2.0.0", source: "local", isReadonly: false },
  });
  assert.equal((await storage.getQuiz("night"))?.questions.length, 1);
});

test("a taken id gets a suffix; a target id replaces that pack whole and in its place", async () => {
  const { storage, disk } = await openLibrary();
  await storage.saveKQQuizFromFiles(null, packageFiles({ files: { "media/old.png": "x" } }), "Old", { official: true });
  const secondId = await storage.saveKQQuizFromFiles(null, packageFiles(), "Second");
  assert.match(secondId, /^night-imported-\d{13}$/);
  assert.equal(disk.json(`quizzes/${secondId}/manifest.json`).id, secondId);

  await storage.saveKQQuizFromFiles("night", packageFiles({ manifest: { id: "other" } }), "New");
  assert.deepEqual(await storedIds(storage), ["night", secondId]);
  assert.deepEqual(disk.names("quizzes/night"), ["manifest.json", "quiz.json"]);
  const replaced = await storage.getQuiz("night");
  assert.deepEqual([replaced?.name, replaced?.source, replaced?.packVersion], ["New", "local", null]);
});

test("a package that breaks a rule is refused with that rule's message, and nothing is written", async () => {
  const invalidPaths = [
    "../x",
    "media/a..b.png",
    "/x",
    "a\\b",
    "../",
    "./quiz.json",
    "Quiz.JSON",
    "manifest.json/",
    ".//manifest.json",
    // Written as the pack's folder itself.
    "",
    ".",
  ];
  /** @type {[Parameters<typeof packageFiles>[0], string][]} */
  const cases = [
    ...invalidPaths.map(
      (path) =>
        /** @type {[object, string]} */ ([
          { files: { [path]: "" } },
          `Security Error: Invalid path in package - ${path}`,
        ]),
    ),
    [{ files: { "Media/a.gif": "x" } }, "Security Error: Unsupported media format - Media/a.gif"],
    [{ files: { "media/png": "x" } }, "Security Error: Unsupported media format - media/png"],
    [{ files: { "a.bin": new Uint8Array(LIMIT + 1) } }, "Security Error: File too large - a.bin"],
    [{ files: { "a.bin": new Uint8Array(LIMIT) } }, "Package exceeds size limit (50MB)."],
    [{ files: manyFiles(499) }, "Package exceeds file limit (500)."],
    [{ files: { "quiz.json": "{" } }, "Invalid package: quiz.json is malformed."],
    [{ files: { "quiz.json": "[]" } }, "Invalid quiz.json: root must be an object."],
    [
      { files: { "quiz.json": `{"name":"N","questions":[],"notes":${"[".repeat(5000)}${"]".repeat(5000)}}` } },
      "Invalid package: quiz.json is malformed.",
    ],
    [{ quiz: { name: " " } }, "Invalid quiz.json: missing or empty name."],
    [{ quiz: { questions: {} } }, "Invalid quiz.json: questions must be an array."],
    [{ quiz: { questions: [null] } }, "Invalid question structure."],
    [withQuestion({ round: 0 }), "Invalid question round number."],
    [withQuestion({ round: "1" }), "Invalid question round number."],
    [withQuestion({ round: 1001 }), "Invalid question round number."],
    [
      { files: { "quiz.json": '{"name":"N","questions":[{"round":1e999,"type":"text"}]}' } },
      "Invalid question round number.",
    ],
    [withQuestion({ type: "MC" }), "Invalid question type: MC"],
    [withQuestion({ media: { toString: 1 } }), 'Invalid media path in question: {"toString":1}'],
    [withQuestion({ media: "/etc/passwd" }), "Invalid media path in question: /etc/passwd"],
    [withQuestion({ media: "constructor" }), "Missing required media file: constructor"],
    [{ files: { "manifest.json": "" } }, "Invalid package: manifest.json is malformed."],
    [{ files: { "manifest.json": "null" } }, "Invalid manifest: unsupported formatVersion."],
    [
      { manifest: { notes: JSON.parse(`${"[".repeat(200)}${"]".repeat(200)}`) } },
      "Invalid package: manifest.json is malformed.",
    ],
    [{ manifest: { formatVersion: "1" } }, "Invalid manifest: unsupported formatVersion."],
    [{ manifest: { type: "KQQUIZ" } }, "Invalid manifest: type must be 'kqquiz'."],
    [{ manifest: { name: "" } }, "Invalid manifest: missing name."],
    [{ manifest: { id: 123 } }, "Invalid manifest: missing id."],
    [{ manifest: { id: " . " } }, "Invalid manifest: illegal characters in ID."],
    [{ manifest: { id: "default" } }, BUILT_IN_REFUSAL],
  ];
  const { storage, disk } = await openLibrary();
  const before = disk.copy();
  for (const [changes, message] of cases) {
    await assert.rejects(storage.saveKQQuizFromFiles(null, packageFiles(changes), "Night"), { message });
  }
  await assert.rejects(storage.saveKQQuizFromFiles("music", packageFiles(), "Night"), { message: BUILT_IN_REFUSAL });
  assert.deepEqual(disk.entries, before.entries);
});

test("an export holds the two records and every media file, and installs as the same pack", async () => {
  const { storage, disk, saveDialog } = await openLibrary();
  await storage.saveQuiz("night", {
    name: "Music Night: 80s & 90s!",
    packVersion: "1.2.0",
    _tempCoverFile: pickedFile("art.png", "cover"),
    questions: [pictureQuestion("a...png", "picture")],
  });
  disk.put("quizzes/night/media/spare/ü.wav", "spare");
  const before = disk.copy();

  saveDialog.answer = null;
  assert.equal(await storage.exportKQQuiz("night"), false);
  assert.deepEqual(disk.entries, before.entries);
  assert.deepEqual(saveDialog.asked, [
    {
      title: "Export KettleQuarry Pack",
      defaultPath: "music-night-80s-90s.kqquiz",
      filters: [{ name: "KettleQuarry Pack", extensions: ["kqquiz"] }],
    },
  ]);

  saveDialog.answer = "/out.kqquiz";
  assert.equal(await storage.exportKQQuiz("night"), true);
  const entries = unzipSync(disk.bytes("/out.kqquiz"));
  assert.deepEqual(Object.keys(entries), [
    "manifest.json",
    "quiz.json",
    "media/a__.png",
    "media/cover_art.png",
    "media/spare/ü.wav",
  ]);
  assert.equal(strFromU8(entries["manifest.json"]), disk.text("quizzes/night/manifest.json"));

  await storage.deleteQuiz("night");
  await assert.rejects(storage.exportKQQuiz("night"), { message: "Quiz not found" });
  const { name, files } = await readPackage("/out.kqquiz");
  await storage.saveKQQuizFromFiles(null, files, name);
  for (const path of Object.keys(entries)) {
    assert.equal(disk.text(`quizzes/night/${path}`), before.text(`quizzes/night/${path}`), path);
  }
});

test("an export that could not be installed again fails before anything is asked or written", async () => {
  const long = `data:image/png;base64,${"A".repeat(9999)}`;
  /** @type {[QuizQuestion, RegExp][]} As the editor and the move from the browser's database save them. */
  const savedQuestions = [
    [pictureQuestion("a.gif", "x"), /^Security Error: Unsupported media format - media\/a.gif$/],
    [question({ round: 0 }), /^Invalid question round number.$/],
    [question({ media: long }), /^Missing required media file: data:.{1,200}…$/],
  ];
  /** @type {[(disk: import("../support/memory-disk.js").MemoryDisk) => void, RegExp][]} As placed by hand. */
  const placedFiles = [
    [(disk) => disk.put("quizzes/night/quiz.json", '{"name":"N","questions":[null]}'), /^Invalid question structure.$/],
    [
      (disk) => {
        for (const [name, content] of Object.entries(manyFiles(499))) disk.put(`quizzes/night/${name}`, content);
      },
      /^Package exceeds file limit \(500\).$/,
    ],
    [
      (disk) => disk.put("quizzes/night/media/big.wav", new Uint8Array(LIMIT)),
      /^Package exceeds size limit \(50MB\).$/,
    ],
  ];
  const { storage, disk, saveDialog } = await openLibrary();
  for (const [refused, message] of savedQuestions) {
    await storage.saveQuiz("night", { name: "Night", questions: [refused] });
    await assert.rejects(storage.exportKQQuiz("night"), { message });
  }
  for (const [place, message] of placedFiles) {
    await storage.saveQuiz("night", { name: "Night", questions: [question()] });
    place(disk);
    await assert.rejects(storage.exportKQQuiz("night"), { message });
  }
  assert.deepEqual(saveDialog.asked, []);
  assert.ok(!disk.entries.has("/out.kqquiz"));
});

test("an export reads no more of a large pack than it takes to refuse it", async () => {
  const { storage, disk } = await openLibrary();
  await storage.saveQuiz("night", { name: "Night", questions: [question()] });
  for (const name of ["a", "b", "c"]) disk.put(`quizzes/night/media/${name}.wav`, new Uint8Array(30 * 1024 * 1024));
  /** @type {string[]} */
  const read = [];
  const readFile = disk.fs.readFile;
  disk.fs.readFile = (file, options) => {
    read.push(file);
    return readFile(file, options);
  };
  await assert.rejects(storage.exportKQQuiz("night"), { message: "Package exceeds size limit (50MB)." });
  assert.ok(read.filter((file) => file.endsWith(".wav")).length <= 2, read.join());
});

test("a package's quiz.json may hold an id of its own, which renames neither the pack nor its backup", async () => {
  const { storage, disk } = await openLibrary();
  await storage.saveKQQuizFromFiles(null, packageFiles({ quiz: { id: "default" } }), "Night");
  assert.equal((await storage.getQuiz("night"))?.id, "night");
  assert.equal(await storage.exportKQQuiz("night"), true);
  assert.equal(JSON.parse(strFromU8(unzipSync(disk.bytes("/out.kqquiz"))["manifest.json"])).id, "night");
});
