/** The editor's and the import's rules that need no page: checks, records, names, ids and opened files. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { refusalOf } from "../../page/editor/pack-checks.js";
import { mediaSourceOf, packRecord } from "../../page/editor/pack-record.js";
import { blankRow, normalizeMediaPath, proposedMediaPath, slugify } from "../../page/editor/rows.js";
import { openedFilePath, withoutSeen } from "../../page/importing/opened-urls.js";
import { fileNameOf, freshPackId, keptBothName } from "../../page/importing/pack-names.js";
import { MAX_QUESTION_FILE_BYTES, questionFileText } from "../../page/importing/question-file.js";

/**
 * @param {Partial<QuizQuestion>} fields
 * @returns {QuizQuestion}
 */
const row = (fields) => ({ ...blankRow(), question: "Q?", answer: "A", ...fields });
const choices = { A: "a", B: "b", C: " ", D: "d" };

test("a pack is refused for its first problem, in the order of each action", () => {
  const good = { rows: [row({})], packVersion: "1.0.0", packId: "" };
  /** @type {[string, object, "save" | "export", string | null, number?][]} */
  const cases = [
    ["complete", {}, "save", null],
    ["no rows", { rows: [] }, "save", "⚠️ Add at least one question before saving."],
    ["no rows", { rows: [], packVersion: "v1" }, "export", "⚠️ Nothing to export — add some questions first."],
    [
      "blank question",
      { rows: [row({}), row({ question: "  " })] },
      "save",
      "⚠️ Question 2 is missing a question or answer.",
      1,
    ],
    [
      "blank answer",
      { rows: [row({ answer: " " })], packVersion: "1.0" },
      "export",
      "⚠️ Question 1 is missing a question or answer.",
      0,
    ],
    [
      "mc, option empty",
      { rows: [row({ type: "mc", options: { ...choices, B: "" } })] },
      "save",
      "⚠️ Question 1 is missing one or more MC option texts.",
      0,
    ],
    [
      "mc, no letter",
      { rows: [row({ type: "mc", answer: "Paris", options: choices })] },
      "save",
      "⚠️ Question 1 is missing one or more MC option texts.",
      0,
    ],
    [
      "mc, no question",
      { rows: [row({ type: "mc", question: "", options: choices })] },
      "save",
      "⚠️ Question 1 is missing one or more MC option texts.",
      0,
    ],
    ["mc complete, spaces fill", { rows: [row({ type: "mc", options: choices })] }, "save", null],
    [
      "version",
      { packVersion: "1.0" },
      "save",
      "⚠️ Release Version must use semantic versioning, for example 1.0.0 or 1.1.0-beta.1.",
    ],
    [
      "version",
      { packVersion: "v1.0.0" },
      "save",
      "⚠️ Release Version must use semantic versioning, for example 1.0.0 or 1.1.0-beta.1.",
    ],
    ["pre-release", { packVersion: "1.1.0-beta.1" }, "export", null],
    ["round 1000", { rows: [row({ round: 1000 })] }, "save", null],
    [
      "round 1001",
      { rows: [row({}), row({ round: 1001 })] },
      "export",
      "⚠️ Question 2 has round 1001: a round must be a whole number from 1 to 1000.",
      1,
    ],
    [
      "round emptied",
      { rows: [row({ round: 0 })] },
      "save",
      "⚠️ Question 1 has round 0: a round must be a whole number from 1 to 1000.",
      0,
    ],
    [
      "round 1.5",
      { rows: [row({ round: 1.5 })] },
      "save",
      "⚠️ Question 1 has round 1.5: a round must be a whole number from 1 to 1000.",
      0,
    ],
    ["pack id", { packId: "a/b" }, "save", '⚠️ Pack ID must not contain "/", "\\" or "..", and must not be ".".'],
    ["pack id", { packId: "." }, "export", '⚠️ Pack ID must not contain "/", "\\" or "..", and must not be ".".'],
    ["pack id", { packId: "x..y" }, "save", '⚠️ Pack ID must not contain "/", "\\" or "..", and must not be ".".'],
    ["pack id", { packId: "Pub Night #1 ünï" }, "save", null],
  ];
  for (const [name, changes, action, message, rowIndex] of cases) {
    const refusal = refusalOf({ ...good, ...changes }, action);
    assert.equal(refusal?.message ?? null, message, `${name}, ${action}`);
    assert.equal(refusal?.rowIndex, rowIndex, `${name}, ${action}: row`);
  }
  assert.equal(refusalOf({ ...good, packVersion: "1" }, "save")?.field, "packVersion");
  assert.equal(refusalOf({ ...good, packId: "/" }, "save")?.field, "packId");
});

test("what storage is handed: the defaults of each action, copies of the rows and the media source", () => {
  const form = {
    name: "",
    author: "",
    packId: "",
    packVersion: "1.0.0",
    category: "",
    difficulty: "",
    audience: "",
    theme: "",
    description: "",
    tags: " Fun, ,Science ,",
  };
  const picked = /** @type {File} */ (/** @type {unknown} */ ({ name: "x.png" }));
  const rows = [row({ _tempFile: picked, options: { A: "1", B: "", C: "", D: "" } })];
  const cover = { file: null, url: "asset://localhost/data/quizzes/p/media/cover_a.png", path: "media/cover_a.png" };
  const saved = packRecord(form, rows, cover, { action: "save", mediaSource: "p" });
  assert.deepEqual(
    { ...saved, questions: undefined },
    {
      packVersion: "1.0.0",
      name: "My Custom Quiz",
      description: "",
      author: "",
      category: "",
      difficulty: "Easy",
      audience: "All Ages",
      tags: ["Fun", "Science"],
      theme: "kettlequarry-classic",
      questions: undefined,
      _copyMediaFromQuizId: "p",
      _tempCoverFile: null,
      coverImage: "media/cover_a.png",
    },
  );
  assert.equal(packRecord(form, rows, cover, { action: "export", mediaSource: null }).name, "My Quiz");
  assert.equal(
    packRecord(form, rows, { ...cover, path: null }, { action: "save", mediaSource: null }).coverImage,
    cover.url,
  );
  assert.equal(
    packRecord(form, rows, { file: null, url: null, path: null }, { action: "save", mediaSource: null }).coverImage,
    "",
  );

  // An edit made while the save runs reaches neither the row nor its options in what was handed over.
  const [handed] = saved.questions;
  rows[0].question = "Changed?";
  /** @type {QuestionOptions} */ (rows[0].options).B = "typed later";
  assert.deepEqual([handed.question, handed.options?.B, handed._tempFile], ["Q?", "", picked]);

  /** @type {[string | null, string | null, string, string | null][]} */
  const sources = [
    [null, null, "custom-1", null],
    [null, "src", "custom-1", "src"],
    ["p", null, "p", null],
    ["p", null, "q", "p"],
    ["p", "src", "q", "p"],
  ];
  for (const [editingId, sourceQuizId, target, source] of sources) {
    assert.equal(mediaSourceOf({ editingId, sourceQuizId }, target), source, `${editingId} → ${target}`);
  }
});

test("a picked file is proposed beside the pack's first file in a folder", () => {
  const slugs = [
    ["Pub Night 2", "pub-night-2"],
    ["Café Quiz!", "caf-quiz"],
    ["  --A  --  b-- ", "-a-b-"],
  ];
  for (const [text, slug] of slugs) assert.equal(slugify(text), slug, text);

  /** @type {[string[], string, string][]} */
  const cases = [
    [["", "  "], "Pub Night", "media/pub-night/Photo 1.png"],
    [["", "x.png", "media/other/a.mp3", "media/b/c/d.png"], "Pub Night", "media/other/Photo 1.png"],
    [[" "], "", "media/custom-pack/Photo 1.png"],
    [[], "!!!", "media/custom-pack/Photo 1.png"],
  ];
  for (const [media, name, proposed] of cases) {
    const rows = media.map((path) => row({ media: path }));
    assert.equal(proposedMediaPath(rows, name, "Photo 1.png"), proposed, JSON.stringify(media));
  }

  const paths = [
    ["", ""],
    [" assets/packs/media/family-fun/a.png ", "media/family-fun/a.png"],
    ["assets/packs/other.png", "assets/packs/other.png"],
    ["media/x.mp3", "media/x.mp3"],
  ];
  for (const [path, shown] of paths) assert.equal(normalizeMediaPath(path), shown, path);
  assert.equal(normalizeMediaPath(undefined), "");
});

test("new ids are never taken, even when asked for within one millisecond", () => {
  const taken = new Set([`custom-${Date.now()}`, `custom-${Date.now() + 1}`]);
  const ids = Array.from({ length: 50 }, () => freshPackId(taken));
  assert.equal(new Set(ids).size, ids.length);
  for (const id of ids) {
    assert.match(id, /^custom-\d+$/);
    assert.ok(!taken.has(id), id);
  }
});

test("Keep Both numbers the copy past every name that is taken, in any letter case", () => {
  const packs = (/** @type {unknown[]} */ ...names) => names.map((name) => ({ name }));
  /** @type {[ReturnType<typeof packs>, string][]} */
  const cases = [
    [packs("Quiz"), "Quiz (Copy 01)"],
    [packs("Quiz", "quiz (copy 01)", "QUIZ (COPY 02)"), "Quiz (Copy 03)"],
    [
      packs(
        "Quiz",
        undefined,
        7,
        ...Array.from({ length: 99 }, (_, n) => `Quiz (Copy ${String(n + 1).padStart(2, "0")})`),
      ),
      "Quiz (Copy 100)",
    ],
  ];
  for (const [listed, name] of cases) assert.equal(keptBothName("Quiz", listed), name);
  assert.deepEqual(["/a/b c.csv", "C:\\x\\Quiz #1.kqquiz", "plain.csv"].map(fileNameOf), [
    "b c.csv",
    "Quiz #1.kqquiz",
    "plain.csv",
  ]);
});

test("of the files the system hands over, the first package or CSV file is taken, its URL decoded", () => {
  /** @type {[unknown, string | null][]} */
  const cases = [
    [["file:///home/u/Quiz%20Night.kqquiz"], "/home/u/Quiz Night.kqquiz"],
    [["file:///home/u/Night%20%2312%20100%25.csv"], "/home/u/Night #12 100%.csv"],
    [["file:///home/u/Caf%C3%A9%20Qu%C3%ADz.kqquiz"], "/home/u/Café Quíz.kqquiz"],
    [["file:///home/u/50%.csv"], "/home/u/50%.csv"],
    [["file:///a/notes.txt", "file:///a/B.CSV", "file:///a/second.csv", "file:///a/third.kqquiz"], "/a/second.csv"],
    [["/plain/path.kqquiz"], "/plain/path.kqquiz"],
    [["file:///a/x.KQQUIZ"], null],
    [[], null],
    ["file:///a/x.csv", null],
  ];
  for (const [urls, path] of cases) assert.equal(openedFilePath(urls), path, JSON.stringify(urls));
  assert.deepEqual(withoutSeen(["a", "b", "a", "c"], ["a", "c", "d"]), ["b", "a"]);
});

test("a question file is read as spreadsheets write it, and anything else is refused", () => {
  const bytes = (/** @type {number[]} */ ...values) => Uint8Array.from(values);
  const utf8 = (/** @type {string} */ text) => new TextEncoder().encode(text);
  assert.equal(questionFileText(utf8("\uFEFFround,Café\r\n")), "round,Café\r\n");
  assert.equal(questionFileText(bytes(0xff, 0xfe, 0x72, 0, 0xe9, 0)), "ré");
  assert.equal(questionFileText(bytes(0xfe, 0xff, 0, 0x72, 0, 0xe9)), "ré");
  assert.equal(questionFileText(bytes(0x72, 0xe9, 0x2c)), "r\ufffd,");
  assert.equal(questionFileText(bytes()), "");
  assert.throws(() => questionFileText(bytes(0x50, 0x4b, 3, 4, 0, 0)), /not a CSV question file/);
  assert.throws(() => questionFileText(new Uint8Array(MAX_QUESTION_FILE_BYTES + 1)), /too large/);
});
