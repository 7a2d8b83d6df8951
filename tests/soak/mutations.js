/**
 * Damaged and odd input files, made from a seed so that a failure can be made again: quiz packages with flipped bytes,
 * cut short, or with edited records and entry names, and CSV question files with edited cells and rows.
 */
import { strToU8, zipSync } from "fflate";

/** A small, fast generator of numbers in [0, 1) from a seed (mulberry32). @param {number} seed */
export function randomFrom(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let mixed = Math.imul(state ^ (state >>> 15), 1 | state);
    mixed = (mixed + Math.imul(mixed ^ (mixed >>> 7), 61 | mixed)) ^ mixed;
    return ((mixed ^ (mixed >>> 14)) >>> 0) / 4294967296;
  };
  const below = (/** @type {number} */ count) => Math.floor(next() * count);
  const pick = (/** @type {readonly any[]} */ list) => list[below(list.length)];
  return { next, below, pick };
}

/** @typedef {ReturnType<typeof randomFrom>} Random */

/** Values that a record's field may be edited to, as JSON text: wrong types, edges of numbers and odd text. */
const ODD_VALUES = [
  "null",
  "true",
  "false",
  "0",
  "-1",
  "1",
  "2",
  "1.5",
  "1000",
  "1001",
  "1e999",
  "-1e999",
  "1e308",
  "9007199254740993",
  "1000000000",
  '""',
  '" "',
  '"."',
  '".."',
  '"/"',
  '"a/b"',
  '"..\\\\x"',
  '"__proto__"',
  '"constructor"',
  '"toString"',
  '"123"',
  '"media/missing.png"',
  '"media/../../x.png"',
  '"/etc/passwd"',
  '"data:image/png;base64,AAAA"',
  '"https://example.invalid/x.png"',
  '"<img src=x onerror=alert(1)>"',
  '"\\u0000"',
  '"\\ud800"',
  '"ünïcödé ✓ 🍺"',
  '"mc"',
  '"image"',
  '"music"',
  '"text"',
  '"A"',
  '"e"',
  "[]",
  "[1, 2]",
  '["a", null]',
  "{}",
  '{"A": 1}',
  '{"__proto__": {"polluted": true}}',
  '{"A": "x", "B": "y", "C": "z", "D": "w"}',
  '{"toString": 1}',
];

const LONG_TEXT = () => JSON.stringify("ü".repeat(100_000));
const DEEP_VALUE = () => `${"[".repeat(5000)}${"]".repeat(5000)}`;

/** @param {Random} random */
function oddValue(random) {
  const roll = random.next();
  if (roll < 0.02) return LONG_TEXT();
  if (roll < 0.03) return DEEP_VALUE();
  return random.pick(ODD_VALUES);
}

const QUESTION_FIELDS = ["round", "type", "question", "answer", "media", "options", "notes", "resolvedMedia", "id"];
const QUIZ_FIELDS = ["name", "questions", "theme", "coverImage", "tags", "author", "description", "category"];
const QUIZ_FIELDS_MORE = ["difficulty", "audience", "packVersion", "source", "isReadonly", "__proto__", "id"];
const MANIFEST_FIELDS = ["formatVersion", "type", "id", "name", "packVersion", "author", "createdAt", "__proto__"];

/** Bytes that pass for a picture and a clip: only their names and presence matter to the library. */
const PICTURE = Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52]);
const CLIP = strToU8("RIFF\u0024\u0000\u0000\u0000WAVEfmt ");

/** A whole package of every question type, as records, before any mutation. */
function basePackage() {
  const questions = [
    { round: 1, type: "text", question: "Capital of France?", answer: "Paris", media: "" },
    {
      round: 1,
      type: "mc",
      question: "Largest planet?",
      answer: "B",
      media: "",
      options: { A: "Mars", B: "Jupiter", C: "Venus", D: "Earth" },
    },
    { round: 2, type: "image", question: "Which bird?", answer: "Robin", media: "media/bird.png" },
    { round: 2, type: "music", question: "Which song?", answer: "Song", media: "media/clip.wav" },
    { round: 3, type: "text", question: "Two plus two?", answer: "Four", media: "" },
  ];
  return {
    manifest: { formatVersion: 1, type: "kqquiz", id: "fuzz-pack", name: "Fuzz Pack", packVersion: "1.0.0" },
    quiz: { name: "Fuzz Pack", theme: "kettlequarry-classic", coverImage: "media/cover.png", tags: ["a"], questions },
    files: { "media/bird.png": PICTURE, "media/clip.wav": CLIP, "media/cover.png": PICTURE },
  };
}

/**
 * Edits one field somewhere in a record's JSON text: a top-level field, or one of a question's.
 * @param {Random} random
 * @param {any} record
 * @param {string[]} fields
 */
function editedJson(random, record, fields) {
  const copy = structuredClone(record);
  const target =
    Array.isArray(copy.questions) && copy.questions.length > 0 && random.next() < 0.6
      ? random.pick(copy.questions)
      : copy;
  const field = target === copy ? random.pick(fields) : random.pick(QUESTION_FIELDS);
  const marker = "\u0001EDIT\u0001";
  if (random.next() < 0.15) delete target[field];
  else target[field] = marker;
  // Text in place of the marker, so that values that JSON.stringify cannot write (1e999, a duplicate key) get in.
  return JSON.stringify(copy).replace(JSON.stringify(marker), oddValue(random));
}

/** Entry names that other tools write, and that an attacker would. */
const ODD_NAMES = [
  "Quiz.json",
  "./quiz.json",
  "media//bird.png",
  "MEDIA/bird.png",
  "media/bird.gif",
  "media/Bird.PNG",
  "root/quiz.json",
  "__MACOSX/._quiz.json",
  ".DS_Store",
  "media/ü ñ.png",
  "../escape.png",
  "/absolute.png",
  "media\\bird.png",
  "media/",
  "__proto__",
  "constructor",
  "123",
  "tmp_undo_import/before.json",
  "",
];

/**
 * @param {Random} random
 * @param {Record<string, Uint8Array>} entries
 */
function renameEntries(random, entries) {
  const names = Object.keys(entries);
  const from = random.pick(names);
  const to = random.pick(ODD_NAMES);
  /** @type {Record<string, Uint8Array>} */
  const renamed = Object.create(null);
  for (const name of names) {
    if (name === from && random.next() < 0.7) continue;
    renamed[name] = entries[name];
  }
  renamed[to] = entries[from];
  return renamed;
}

/** @param {Record<string, Uint8Array>} entries */
function enclosed(entries) {
  /** @type {Record<string, Uint8Array>} */
  const moved = Object.create(null);
  for (const [name, bytes] of Object.entries(entries)) moved[`My Pack/${name}`] = bytes;
  return moved;
}

/**
 * A package, mutated in one to three ways. `how` says which, so that a failure can be read.
 * @param {Random} random
 * @returns {{ bytes: Uint8Array, how: string[] }}
 */
export function mutatedPackage(random) {
  const { manifest, quiz, files } = basePackage();
  const how = [];
  let manifestText = JSON.stringify(manifest);
  let quizText = JSON.stringify(quiz);
  const recordEdits = random.below(3);
  for (let edit = 0; edit < recordEdits; edit++) {
    if (random.next() < 0.35) {
      manifestText = editedJson(random, JSON.parse(manifestText), MANIFEST_FIELDS);
      how.push("manifest field");
    } else {
      const parsed = safeParse(quizText);
      quizText = editedJson(random, parsed, random.next() < 0.8 ? QUIZ_FIELDS : QUIZ_FIELDS_MORE);
      how.push("quiz field");
    }
  }
  if (random.next() < 0.05) {
    const count = random.pick([0, 1, 2000]);
    const parsed = safeParse(quizText);
    parsed.questions = Array.from({ length: count }, (_, index) => ({
      round: 1 + (index % 7),
      type: "text",
      question: `Q${index}`,
      answer: "A",
    }));
    quizText = JSON.stringify(parsed);
    how.push(`${count} questions`);
  }
  /** @type {Record<string, Uint8Array>} */
  let entries = Object.assign(Object.create(null), files, {
    "manifest.json": strToU8(manifestText),
    "quiz.json": strToU8(quizText),
  });
  if (random.next() < 0.25) {
    entries = renameEntries(random, entries);
    how.push("entry name");
  }
  if (random.next() < 0.1) {
    entries = enclosed(entries);
    how.push("enclosing folder");
  }
  const level = random.pick([0, 6, 9]);
  const bytes = zipSync(entries, { level: /** @type {0 | 6 | 9} */ (level) });
  if (random.next() < 0.3) {
    const flips = 1 + random.below(8);
    for (let flip = 0; flip < flips; flip++) bytes[random.below(bytes.length)] ^= 1 << random.below(8);
    how.push(`${flips} flipped bytes`);
  }
  if (random.next() < 0.1) {
    how.push("cut short");
    return { bytes: bytes.subarray(0, random.below(bytes.length)), how };
  }
  if (how.length === 0) how.push("unchanged");
  return { bytes, how };
}

/** @param {string} text */
function safeParse(text) {
  try {
    const parsed = JSON.parse(text);
    return parsed instanceof Object && !Array.isArray(parsed) ? parsed : {};
  } catch {
    return {};
  }
}

const CSV_HEADER = ["round", "type", "question", "answer", "media", "optionA", "optionB", "optionC", "optionD"];
const CSV_ROWS = [
  ["1", "text", "Capital of France?", "Paris", "", "", "", "", ""],
  ["1", "mc", "Largest planet?", "Jupiter", "", "Mars", "Jupiter", "Venus", "Earth"],
  ["2", "image", "Which bird?", "Robin", "", "", "", "", ""],
  ["2", "music", "Which song?", "Song", "", "", "", "", ""],
  ["3", "mc", "Pick one", "C", "", "x", "y", "z", "w"],
];
const ODD_CELLS = [
  "",
  " ",
  "0",
  "-1",
  "1.5",
  "1e999",
  "1000",
  "1001",
  "0x10",
  " 2 ",
  "Infinity",
  "NaN",
  "1000000000",
  "__proto__",
  "constructor",
  "MC",
  "Text",
  "a",
  "e",
  '"',
  '""',
  '"a,b"',
  "a\nb",
  "\u0000",
  "ünïcödé ✓",
  "=1+1",
  "<b>bold</b>",
  "media/bird.png",
];
const ODD_HEADERS = ["__proto__", "constructor", "ROUND", "Round ", "optiona", "", "round", "media"];

/** @param {string} cell */
const csvCell = (cell) => (/[",\n\r]/.test(cell) && !cell.startsWith('"') ? `"${cell.replaceAll('"', '""')}"` : cell);

/**
 * A CSV question file, mutated in one to three ways.
 * @param {Random} random
 * @returns {{ bytes: Uint8Array, how: string[] }}
 */
export function mutatedCSV(random) {
  const header = [...CSV_HEADER];
  const rows = CSV_ROWS.map((row) => [...row]);
  const how = [];
  const edits = 1 + random.below(3);
  for (let edit = 0; edit < edits; edit++) {
    const roll = random.next();
    if (roll < 0.55 && rows.length > 0) {
      random.pick(rows)[random.below(header.length)] = random.pick(ODD_CELLS);
      how.push("cell");
    } else if (roll < 0.7) {
      header[random.below(header.length)] = random.pick(ODD_HEADERS);
      how.push("header");
    } else if (roll < 0.8) {
      const column = random.below(header.length);
      header.splice(column, 1);
      for (const row of rows) row.splice(column, 1);
      how.push("column dropped");
    } else if (roll < 0.9) {
      rows.splice(
        random.below(rows.length + 1),
        0,
        Array.from({ length: random.below(12) }, () => random.pick(ODD_CELLS)),
      );
      how.push("row");
    } else {
      rows.length = random.below(rows.length);
      how.push("rows dropped");
    }
  }
  const newline = random.pick(["\n", "\r\n", "\r"]);
  let text = [header, ...rows].map((row) => row.map(csvCell).join(",")).join(newline);
  if (random.next() < 0.1) text = `\uFEFF${text}`;
  let bytes = strToU8(text);
  if (random.next() < 0.1) {
    bytes = bytes.slice();
    bytes[random.below(bytes.length)] = random.pick([0x00, 0x80, 0xff, 0x22, 0x2c, 0x0a]);
    how.push("byte");
  }
  if (random.next() < 0.05) {
    how.push("cut short");
    bytes = bytes.subarray(0, random.below(bytes.length));
  }
  return { bytes, how };
}
