/**
 * Imports mutated files one after another, each into a fresh library on a disk in memory, as the import of the page
 * does: read, check, store. It runs in a worker, so that the caller can tell a hang from a slow case.
 * Each case posts `{ started }` and then `{ finished }` with what it found wrong, and a stored pack to play.
 */
import { parentPort, workerData } from "node:worker_threads";
import { questionFileText } from "../../page/importing/question-file.js";
import { questionsFromCSV } from "../../page/packs/csv.js";
import { formatQuizName } from "../../page/packs/quiz-name.js";
import { readPackage } from "../../page/storage/package-reader.js";
import { openLibrary, storedIds } from "../support/library.js";
import { mutatedCSV, mutatedPackage, randomFrom } from "./mutations.js";

/** Errors that the code throws on purpose carry a sentence; these are the engine's own, a fault somewhere. */
const isEngineError = (/** @type {unknown} */ failure) =>
  !(failure instanceof Error) ||
  failure.constructor !== Error ||
  /Cannot read propert|is not a function|is not iterable|is not defined|Maximum call stack|Invalid array length/.test(
    failure.message,
  ) ||
  failure.message.trim() === "";

/** @param {unknown} reference */
const isStoredMedia = (reference) => typeof reference === "string" && /^media\//i.test(reference);

/**
 * @param {import("../support/memory-disk.js").MemoryDisk} disk
 * @param {string} id
 * @param {any} pack
 * @param {string} kind
 */
function missingFiles(disk, id, pack, kind) {
  // A package's cover is taken as it stands, without a check: a missing one shows no picture.
  const cover = kind === "csv" ? [pack.coverImage] : [];
  const references = [...cover, ...pack.questions.map((/** @type {any} */ question) => question?.media)];
  return references.filter(
    (reference) => isStoredMedia(reference) && !disk.entries.has(`/data/quizzes/${id}/${reference}`),
  );
}

/**
 * @param {"kqquiz" | "csv"} kind
 * @param {number} seed
 */
async function runCase(kind, seed) {
  const random = randomFrom(seed);
  const { bytes, how } = kind === "kqquiz" ? mutatedPackage(random) : mutatedCSV(random);
  const { storage, disk } = await openLibrary();
  const path = `/in.${kind}`;
  disk.put(path, bytes);
  /** @type {string[]} */
  const faults = [];
  /** @type {string | null} */
  let storedId = null;
  let message = "";
  try {
    if (kind === "kqquiz") {
      const { name, files } = await readPackage(path);
      storedId = await storage.saveKQQuizFromFiles(null, files, name);
    } else {
      const questions = questionsFromCSV(questionFileText(disk.bytes(path)));
      await storage.saveQuiz("custom-fuzz", { name: formatQuizName("in"), questions, theme: "kettlequarry-classic" });
      storedId = "custom-fuzz";
    }
  } catch (failure) {
    message = failure instanceof Error ? failure.message : String(failure);
    if (isEngineError(failure))
      faults.push(`an exception in place of a message: ${failure instanceof Error ? failure.stack : failure}`);
  }

  const leftOver = disk.names(".").filter((name) => name.startsWith("tmp_"));
  if (leftOver.length > 0) faults.push(`left behind: ${leftOver}`);
  // As the next start finds the library.
  const { storage: restarted } = await openLibrary(disk.copy());
  const ids = await storedIds(restarted);
  /** @type {any} */
  let pack = null;
  if (storedId === null) {
    // A refused first save may leave its empty folder, which no listing or read takes for a pack.
    const packFiles = [...disk.entries.keys()].filter((path) =>
      /^\/data\/quizzes\/[^/]+\/(quiz|manifest)\.json$/.test(path),
    );
    if (ids.length > 0 || packFiles.length > 0) faults.push(`a refused file left a pack: ${ids} ${packFiles}`);
  } else {
    if (ids.length !== 1 || ids[0] !== storedId) faults.push(`stored as ${storedId}, listed as ${ids}`);
    pack = await restarted.getQuiz(storedId);
    if (!pack || !Array.isArray(pack.questions)) faults.push("the stored pack cannot be read");
    else {
      const missing = missingFiles(disk, storedId, pack, kind);
      if (missing.length > 0) faults.push(`names files that are not there: ${missing}`);
      const listed = (await restarted.listQuizzes()).get(storedId);
      if (listed) pack = { ...pack, listing: listed };
    }
  }
  return { kind, seed, how, message, faults, pack: faults.length === 0 ? pack : null };
}

const { firstSeed, count } = workerData;
for (let index = 0; index < count; index++) {
  const seed = firstSeed + index;
  const kind = seed % 5 === 0 ? "csv" : "kqquiz";
  parentPort?.postMessage({ started: seed });
  let result;
  try {
    result = await runCase(kind, seed);
  } catch (failure) {
    result = { kind, seed, how: [], message: "", faults: [`the check itself failed: ${failure}`], pack: null };
  }
  try {
    parentPort?.postMessage({ finished: result });
  } catch (failure) {
    parentPort?.postMessage({ finished: { ...result, pack: null, faults: [...result.faults, `unsent: ${failure}`] } });
  }
}
