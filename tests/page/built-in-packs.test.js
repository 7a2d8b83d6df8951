import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { runInNewContext } from "node:vm";
import { inflateSync } from "node:zlib";
import { builtInPacksScript } from "../../tools/built-in-packs.js";

const PAGE = fileURLToPath(new URL("../../page/", import.meta.url));
const MEDIA = path.join(PAGE, "assets/packs/media");
const MEDIA_BUDGET = 20 * 1024 * 1024;

/**
 * Each built-in pack as the page lists it, with the types of each round by position (T text, M multiple choice,
 * I picture, A sound) and the categories that the round's questions use.
 */
const PACKS = {
  default: {
    folder: "kettlequarry-showcase",
    name: "KettleQuarry Showcase",
    description:
      "A polished, all-ages quiz night showcasing KettleQuarry picture, audio, multiple-choice and text questions.",
    category: "General Knowledge",
    audience: "All Ages",
    tags: ["showcase", "general knowledge", "pictures", "audio", "family"],
    theme: "kettlequarry-classic",
    rounds: [
      ["TMTTMMTTTT", "Geography, Science, Mathematics, Nature, Astronomy, History, Art, Sport, Australia"],
      [
        "IIIIITMTMT",
        "Geography, Nature, Wordplay, Astronomy, Everyday Objects, Literature, Food, Technology, Language",
      ],
      ["AAAAAITMTM", "Everyday Sounds, Codes, Science, Music, Retro Technology, Physics, Nature"],
      ["TMTMTMITMT", "Wordplay, Patterns, Logic, Visual Logic, Connections, Mathematics"],
      ["TTMTTATTTT", "Geography, Science, History, Language, Literature, Classical Music, Wordplay"],
    ],
  },
  music: {
    folder: "classic-pub-trivia",
    name: "Classic Pub Trivia",
    description: "A polished five-round pub quiz with broad, satisfying questions for a friendly hosted quiz night.",
    category: "General Knowledge",
    audience: "Adults & Teens",
    tags: ["pub quiz", "general knowledge", "pictures", "pop culture", "mixed topics"],
    theme: "kettlequarry-classic",
    rounds: [
      [
        "TTTMTMTTMT",
        "Science, World Knowledge, Numbers, Games, Language, Geography, Food & Drink, Human Body, Books, Wordplay",
      ],
      ["TMTTMTTMTT", "History, Geography, Sport & Places, Food & Places, Recent History, Flags"],
      ["IITMIITMTI", "Music, Flags, Visual Arts, Colour, Everyday Objects, Astronomy, Photography, Navigation"],
      ["TTTTTTTMMT", "Music, Film, Television, Books, Pop Culture, Video Games"],
      ["TMTTMTTTTT", "Food & Drink, Sport, Human Body, Nature, Science, Games"],
    ],
  },
  abc: {
    folder: "family-fun",
    name: "Family Fun",
    description: "A lively all-ages quiz where children, parents and grandparents can all shine.",
    category: "Family",
    audience: "All Ages",
    tags: ["family", "all ages", "general knowledge", "pictures", "audio"],
    theme: "neon-stage",
    rounds: [
      ["TTTTTMMTMT", "Geography, Nature, Calendar, Literature, Science, Sport"],
      ["IIIIITMTMT", "Food, Nature, Everyday Objects, Time, Puzzles, Shapes, Geography, Wordplay"],
      ["AAAATMTMTT", "Animals, Music, Everyday Sounds, Food"],
      ["TMTTMTTMTT", "Games, Fairy Tales, Literature, Sport, Toys, Language"],
      ["TMTTMTTTTI", "Astronomy, Geography, Nature, Human Body, Science, Numbers, Wordplay"],
    ],
  },
};

const TYPE_LETTERS = { text: "T", mc: "M", image: "I", music: "A" };
const RECORD_FIELDS = ["name", "description", "author", "category", "difficulty", "audience", "tags", "coverImage"];
const QUESTION_FIELDS = ["round", "type", "category", "question", "answer", "media", "options"];
const NO_OPTIONS = { A: "", B: "", C: "", D: "" };

/**
 * @typedef {{ round: number, type: keyof typeof TYPE_LETTERS, category: string, question: string, answer: string,
 *   media: string, options: Record<string, string> }} Question
 * @typedef {{ name: string, coverImage: string, questions: Question[] } & Record<string, unknown>} Pack
 */

/**
 * The packs as the page receives them: the generated script run against the page's declaration of the map, and
 * carried out of the script's realm as JSON, which keeps the order of the fields.
 */
function bundledPacks() {
  /** @type {Record<string, Pack | null>} */
  const BUNDLED_PACKS = Object.assign(Object.create(null), { default: null, music: null, abc: null });
  runInNewContext(builtInPacksScript(path.join(PAGE, "packs/built-in")), { BUNDLED_PACKS });
  return /** @type {Record<keyof typeof PACKS, Pack>} */ (JSON.parse(JSON.stringify({ ...BUNDLED_PACKS })));
}

const packs = bundledPacks();
const entries = /** @type {[keyof typeof PACKS, Pack][]} */ (Object.entries(packs));

test("the three packs come in listing order with their metadata, fields in order", () => {
  assert.deepEqual(Object.keys(packs), ["default", "music", "abc"]);
  for (const [id, pack] of entries) {
    const { folder, rounds, ...metadata } = PACKS[id];
    assert.deepEqual(Object.keys(pack), [...RECORD_FIELDS, "theme", "questions"], id);
    assert.deepEqual(
      { ...pack, questions: undefined },
      {
        ...metadata,
        author: "KettleQuarry",
        difficulty: "Mixed",
        coverImage: `assets/packs/media/${folder}/cover-${folder}.png`,
        questions: undefined,
      },
      id,
    );
  }
});

test("each pack holds five rounds of ten, stored in order, with their types and categories", () => {
  for (const [id, pack] of entries) {
    assert.equal(pack.questions.length, 50, id);
    PACKS[id].rounds.forEach(([types, categories], index) => {
      const round = pack.questions.slice(index * 10, index * 10 + 10);
      const where = `${id} round ${index + 1}`;
      assert.ok(
        round.every((question) => question.round === index + 1),
        where,
      );
      assert.equal(round.map((question) => TYPE_LETTERS[question.type]).join(""), types, where);
      assert.deepEqual(new Set(round.map((question) => question.category)), new Set(categories.split(", ")), where);
    });
  }
});

test("every question is whole: its fields in order, choices only where it offers them, a file only where it needs one", () => {
  for (const [id, pack] of entries) {
    pack.questions.forEach((question, index) => {
      const where = `${id} question ${index + 1}`;
      assert.deepEqual(Object.keys(question), QUESTION_FIELDS, where);
      assert.ok(question.question.trim() && question.answer.trim() && question.category.trim(), where);
      if (question.type === "mc") {
        assert.deepEqual(Object.keys(question.options), ["A", "B", "C", "D"], where);
        const texts = Object.values(question.options).map((text) => text.trim().toLowerCase());
        assert.ok(texts.every(Boolean) && new Set(texts).size === 4, where);
        assert.match(question.answer, /^[ABCD]$/, where);
      } else {
        assert.deepEqual(question.options, NO_OPTIONS, where);
      }
      const needsFile = question.type === "image" || question.type === "music";
      assert.equal(Boolean(question.media), needsFile, where);
    });
  }
});

test("the showcase keeps its nitrogen and ticking-clock questions as written", () => {
  const [nitrogen, clock] = [packs.default.questions[1], packs.default.questions[20]];
  assert.deepEqual(nitrogen, {
    ...{ round: 1, type: "mc", category: "Science", question: "Which gas makes up about 78% of Earth's atmosphere?" },
    ...{ answer: "B", media: "", options: { A: "Oxygen", B: "Nitrogen", C: "Carbon dioxide", D: "Argon" } },
  });
  assert.deepEqual(clock, {
    ...{ round: 3, type: "music", category: "Everyday Sounds", question: "What everyday object is making this sound?" },
    ...{ answer: "Clock", media: "assets/packs/media/kettlequarry-showcase/r03-q01-ticking-clock.wav" },
    options: NO_OPTIONS,
  });
});

test("no question is asked twice, and each pack's right letters spread over A to D", () => {
  const asked = entries.flatMap(([, pack]) => pack.questions.map((question) => question.question.trim().toLowerCase()));
  assert.equal(new Set(asked).size, 150);
  for (const [id, pack] of entries) {
    const letters = pack.questions.filter((question) => question.type === "mc").map((question) => question.answer);
    assert.equal(letters.length, 12, id);
    for (const letter of "ABCD")
      assert.ok(letters.filter((answer) => answer === letter).length >= 2, `${id} ${letter}`);
  }
});

/** @param {Pack} pack */
const mediaOf = (pack) => [pack.coverImage, ...pack.questions.map((question) => question.media).filter(Boolean)];

test("each named file lies in its pack's folder under a name that gives its place", () => {
  for (const [id, pack] of entries) {
    const prefix = `assets/packs/media/${PACKS[id].folder}/`;
    pack.questions.forEach((question, index) => {
      if (!question.media) return;
      const place = `r${String(question.round).padStart(2, "0")}-q${String((index % 10) + 1).padStart(2, "0")}`;
      const extension = question.type === "image" ? "png" : "wav";
      assert.ok(question.media.startsWith(prefix), question.media);
      assert.match(question.media.slice(prefix.length), new RegExp(`^${place}-[a-z]+(-[a-z]+)*\\.${extension}$`));
    });
  }
  assert.equal(entries.flatMap(([, pack]) => mediaOf(pack)).length, 31);
});

test("the media folders hold exactly the named files", () => {
  assert.deepEqual(
    readdirSync(MEDIA).sort(),
    Object.values(PACKS)
      .map(({ folder }) => folder)
      .sort(),
  );
  for (const [id, pack] of entries) {
    const named = mediaOf(pack).map((media) => path.basename(media));
    assert.deepEqual(readdirSync(path.join(MEDIA, PACKS[id].folder)).sort(), named.sort(), id);
  }
});

const CRC_TABLE = Array.from({ length: 256 }, (_, value) => {
  let crc = value;
  for (let bit = 0; bit < 8; bit++) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  return crc >>> 0;
});

/** @param {Buffer} bytes */
function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

const CHANNELS_OF_COLOUR_TYPE = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

/**
 * Reads a PNG file through to its end: every chunk's checksum, and pixel data that inflates to exactly the rows that
 * the header promises. Throws on any fault; answers the size.
 * @param {Buffer} file
 */
function decodePng(file) {
  assert.deepEqual([...file.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], "signature");
  /** @type {Buffer[]} */
  const data = [];
  let header = null;
  let offset = 8;
  let kind = "";
  while (kind !== "IEND") {
    const length = file.readUInt32BE(offset);
    kind = file.toString("latin1", offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    assert.equal(file.readUInt32BE(offset + 8 + length), crc32(file.subarray(offset + 4, offset + 8 + length)), kind);
    if (kind === "IHDR") header = body;
    if (kind === "IDAT") data.push(body);
    offset += 12 + length;
  }
  assert.ok(header, "IHDR");
  const [width, height, depth, colourType, interlace] = [
    header.readUInt32BE(0),
    header.readUInt32BE(4),
    header[8],
    /** @type {keyof typeof CHANNELS_OF_COLOUR_TYPE} */ (header[9]),
    header[12],
  ];
  assert.equal(interlace, 0, "interlace");
  const rowBytes = Math.ceil((width * depth * CHANNELS_OF_COLOUR_TYPE[colourType]) / 8);
  assert.equal(inflateSync(Buffer.concat(data)).length, height * (rowBytes + 1), "pixel data");
  return { width, height };
}

/**
 * Reads a WAV file: a RIFF container whose sizes add up, 16-bit PCM, and its samples.
 * @param {Buffer} file
 */
function decodeWav(file) {
  assert.equal(file.toString("latin1", 0, 4), "RIFF");
  assert.equal(file.toString("latin1", 8, 12), "WAVE");
  assert.equal(file.readUInt32LE(4), file.length - 8, "RIFF size");
  /** @type {Record<string, Buffer>} */
  const chunks = {};
  for (let offset = 12; offset < file.length; ) {
    const length = file.readUInt32LE(offset + 4);
    chunks[file.toString("latin1", offset, offset + 4)] = file.subarray(offset + 8, offset + 8 + length);
    offset += 8 + length + (length % 2);
  }
  const { "fmt ": format, data } = chunks;
  assert.ok(format && data, "fmt and data chunks");
  const [encoding, channels, rate, bits] = [
    format.readUInt16LE(0),
    format.readUInt16LE(2),
    format.readUInt32LE(4),
    format.readUInt16LE(14),
  ];
  assert.deepEqual({ encoding, channels, bits }, { encoding: 1, channels: 1, bits: 16 });
  assert.ok(rate >= 22050 && rate <= 48000, `rate ${rate}`);
  assert.equal(data.length % 2, 0, "whole samples");
  const samples = Float64Array.from({ length: data.length / 2 }, (_, index) => data.readInt16LE(index * 2) / 32768);
  return { rate, samples };
}

test("every named picture and sound decodes, at the size the page shows it", () => {
  for (const [, pack] of entries) {
    for (const media of mediaOf(pack)) {
      const file = readFileSync(path.join(PAGE, media));
      if (media.endsWith(".png")) {
        const cover = media === pack.coverImage;
        assert.deepEqual(decodePng(file), cover ? { width: 1024, height: 576 } : { width: 1200, height: 900 }, media);
      } else {
        const { rate, samples } = decodeWav(file);
        const seconds = samples.length / rate;
        assert.ok(seconds >= 4 && seconds <= 12, `${media} lasts ${seconds} s`);
      }
    }
  }
});

test("the page's own pictures decode, and the fallback covers are full covers", () => {
  const pictures = ["logo-dark", "logo", "pondle_mascot", "hero_3d_illustration", "bookshelf_3d", "magnifier_3d"];
  const covers = ["cover_pop_culture", "cover_music_rewind", "cover_science_nature", "cover_pub_trivia"];
  for (const name of [...pictures, "app-icon"]) decodePng(readFileSync(path.join(PAGE, "assets", `${name}.png`)));
  for (const name of covers) {
    assert.deepEqual(decodePng(readFileSync(path.join(PAGE, "assets", `${name}.png`))), { width: 1024, height: 576 });
  }
});

/**
 * One second-order filter section, run over the samples.
 * @param {Float64Array} input
 * @param {number[]} numerator
 * @param {number[]} denominator
 */
function biquad(input, [b0, b1, b2], [a1, a2]) {
  const output = new Float64Array(input.length);
  let [x1, x2, y1, y2] = [0, 0, 0, 0];
  input.forEach((x, index) => {
    const y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    [x2, x1, y2, y1] = [x1, x, y1, y];
    output[index] = y;
  });
  return output;
}

/**
 * Loudness as broadcast meters take it: weighted by a high shelf and a high pass, in 400 ms blocks, the silent and
 * the much quieter blocks gated out.
 * @param {Float64Array} samples
 * @param {number} rate
 */
function loudness(samples, rate) {
  let k = Math.tan((Math.PI * 1681.974450955533) / rate);
  const [gain, q] = [10 ** (3.999843853973347 / 20), 0.7071752369554196];
  let scale = 1 + k / q + k * k;
  const shelved = biquad(
    samples,
    [
      (gain + Math.sqrt(gain) * (k / q) + k * k) / scale,
      (2 * (k * k - gain)) / scale,
      (gain - Math.sqrt(gain) * (k / q) + k * k) / scale,
    ],
    [(2 * (k * k - 1)) / scale, (1 - k / q + k * k) / scale],
  );
  k = Math.tan((Math.PI * 38.13547087602444) / rate);
  scale = 1 + k / 0.5003270373238773 + k * k;
  const weighted = biquad(
    shelved,
    [1, -2, 1],
    [(2 * (k * k - 1)) / scale, (1 - k / 0.5003270373238773 + k * k) / scale],
  );
  const [block, hop] = [Math.round(0.4 * rate), Math.round(0.1 * rate)];
  const powers = [];
  for (let start = 0; start + block <= weighted.length; start += hop) {
    let sum = 0;
    for (let index = start; index < start + block; index++) sum += weighted[index] ** 2;
    powers.push(sum / block);
  }
  const mean = (/** @type {number[]} */ values) => values.reduce((total, value) => total + value, 0) / values.length;
  const audible = powers.filter((power) => power > 10 ** ((-70 + 0.691) / 10));
  const relativeGate = mean(audible) / 10;
  return -0.691 + 10 * Math.log10(mean(audible.filter((power) => power > relativeGate)));
}

test("the clips are equally loud, never clipped, and silent at both ends", () => {
  const clips = entries.flatMap(([, pack]) => mediaOf(pack).filter((media) => media.endsWith(".wav")));
  assert.equal(clips.length, 10);
  const levels = clips.map((clip) => {
    const { rate, samples } = decodeWav(readFileSync(path.join(PAGE, clip)));
    const peak = samples.reduce((highest, sample) => Math.max(highest, Math.abs(sample)), 0);
    assert.ok(peak < 0.98, `${clip} peaks at ${peak}`);
    const edge = Math.round(0.005 * rate);
    for (const end of [samples.subarray(0, edge), samples.subarray(samples.length - edge)]) {
      assert.ok(
        end.every((sample) => Math.abs(sample) < 0.003),
        `${clip} starts or stops with a click`,
      );
    }
    return loudness(samples, rate);
  });
  const middle = levels.reduce((total, level) => total + level, 0) / levels.length;
  for (const [index, level] of levels.entries()) {
    assert.ok(Math.abs(level - middle) < 1, `${clips[index]}: ${level.toFixed(1)} LUFS`);
  }
});

test("all pictures and sounds together stay within their budget", () => {
  /** @param {string} folder @returns {number} */
  const bytesBelow = (folder) =>
    readdirSync(folder, { withFileTypes: true }).reduce((total, entry) => {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) return total + bytesBelow(file);
      return /\.(png|wav)$/.test(entry.name) ? total + statSync(file).size : total;
    }, 0);
  assert.ok(bytesBelow(path.join(PAGE, "assets")) < MEDIA_BUDGET);
});
