import { readFileSync } from "node:fs";
import path from "node:path";

/** The data file of each built-in pack, by pack id. */
const PACK_FILES = {
  default: "kettlequarry-showcase.json",
  music: "classic-pub-trivia.json",
  abc: "family-fun.json",
};

const NO_OPTIONS = { A: "", B: "", C: "", D: "" };

/**
 * The data files leave out empty fields to stay readable; the page gets every question whole.
 * @param {Record<string, unknown>} written
 */
function wholeQuestion({ round, type, category, question, answer, media = "", options = NO_OPTIONS }) {
  return { round, type, category, question, answer, media, options };
}

/**
 * The script that fills `BUNDLED_PACKS`. The packs are script, not JSON to fetch, so that they load from plain files too.
 * @param {string} folder Where the data files lie.
 */
export function builtInPacksScript(folder) {
  const assignments = Object.entries(PACK_FILES).map(([id, file]) => {
    const pack = JSON.parse(readFileSync(path.join(folder, file), "utf8"));
    return `BUNDLED_PACKS.${id} = ${JSON.stringify({ ...pack, questions: pack.questions.map(wholeQuestion) })};\n`;
  });
  return assignments.join("");
}
