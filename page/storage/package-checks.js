/** The rules that a package must meet. The install applies them, and so does the export: a backup must restore. */
import { isSafePackId } from "../packs/pack-id.js";
import { isQuestionType } from "../packs/question-types.js";
import { MAX_ROUND } from "../packs/rounds.js";
import { isBundledId } from "./bundled-packs.js";
import { isRecord, nestsWithinLimit } from "./json.js";
import { MEDIA_PREFIX } from "./media-reference.js";
import { checkFileSize, checkTotals, isFolderEntry, quoted } from "./package-limits.js";

const MEDIA_EXTENSION = /\.(jpg|jpeg|png|webp|mp3|wav)$/i;

/**
 * @param {unknown} condition
 * @param {string} message
 * @returns {asserts condition}
 */
function demand(condition, message) {
  if (!condition) throw new Error(message);
}

/** @param {unknown} value */
const isFilledText = (value) => typeof value === "string" && value.trim() !== "";

/** @param {string} path */
const leavesThePack = (path) => path.includes("..") || path.startsWith("/");

/** @param {string} path The path that the file system makes of an entry's name. */
const plainPathOf = (path) =>
  path
    .split("/")
    .filter((segment) => segment !== "" && segment !== ".")
    .join("/");

/**
 * Whether an entry, once written, could take the place of another: "./quiz.json" does, and so does "Quiz.json" on a
 * disk that ignores case.
 *
 * @param {string} path
 * @param {PackageFiles} files
 */
function respellsAnotherEntry(path, files) {
  const plainPath = plainPathOf(path);
  const landsOn = /^(quiz|manifest)\.json$/i.test(plainPath) ? plainPath.toLowerCase() : plainPath;
  return landsOn !== path && files.has(landsOn);
}

/** @param {PackageFiles} files */
function checkEntries(files) {
  const entries = [...files].map(([path, bytes]) => ({ path, size: bytes.length }));
  for (const entry of entries) {
    const { path } = entry;
    // An entry without a name, such as "" or "./", would be written as the pack's folder itself.
    const isValidPath =
      !leavesThePack(path) &&
      !path.includes("\\") &&
      (plainPathOf(path) !== "" || isFolderEntry(entry)) &&
      !respellsAnotherEntry(path, files);
    demand(isValidPath, `Security Error: Invalid path in package - ${quoted(path)}`);
    if (isFolderEntry(entry)) continue;
    if (path.toLowerCase().startsWith(MEDIA_PREFIX)) {
      demand(MEDIA_EXTENSION.test(path), `Security Error: Unsupported media format - ${quoted(path)}`);
    }
    checkFileSize(entry);
  }
  checkTotals(entries);
}

/**
 * @param {PackageFiles} files
 * @param {string} name
 * @returns {unknown}
 */
function parseEntry(files, name) {
  const bytes = files.get(name);
  demand(bytes, `Invalid package: missing ${name}.`);
  try {
    const text = window.fflate.strFromU8(bytes);
    const value = JSON.parse(text);
    // Nested past what can be written back, the pack could never be stored or exported.
    if (!nestsWithinLimit(text)) throw new RangeError("Nested too deeply");
    return value;
  } catch {
    throw new Error(`Invalid package: ${name} is malformed.`);
  }
}

/**
 * @param {unknown} question
 * @param {PackageFiles} files
 */
function checkQuestion(question, files) {
  demand(isRecord(question), "Invalid question structure.");
  const { round, type, media } = question;
  demand(typeof round === "number" && round > 0 && round <= MAX_ROUND, "Invalid question round number.");
  demand(isQuestionType(type), `Invalid question type: ${quoted(type)}`);
  if (!media) return;
  demand(typeof media === "string" && !leavesThePack(media), `Invalid media path in question: ${quoted(media)}`);
  demand(files.has(media), `Missing required media file: ${quoted(media)}`);
}

/** @param {PackageFiles} files */
function checkedQuiz(files) {
  const quiz = parseEntry(files, "quiz.json");
  demand(isRecord(quiz), "Invalid quiz.json: root must be an object.");
  demand(isFilledText(quiz.name), "Invalid quiz.json: missing or empty name.");
  demand(Array.isArray(quiz.questions), "Invalid quiz.json: questions must be an array.");
  for (const question of quiz.questions) checkQuestion(question, files);
  return /** @type {QuizFile} */ (quiz);
}

/** @param {PackageFiles} files */
function checkedManifest(files) {
  const manifest = parseEntry(files, "manifest.json");
  demand(
    isRecord(manifest) && Number.isInteger(manifest.formatVersion),
    "Invalid manifest: unsupported formatVersion.",
  );
  demand(manifest.type === "kqquiz", "Invalid manifest: type must be 'kqquiz'.");
  demand(isFilledText(manifest.name), "Invalid manifest: missing name.");
  demand(isFilledText(manifest.id), "Invalid manifest: missing id.");
  return /** @type {PackManifest} */ (manifest);
}

/** @param {string} id */
export function refuseBundledId(id) {
  demand(!isBundledId(id), "Official KettleQuarry packs cannot be imported as editable copies or replaced.");
}

/**
 * Fails with the message of the first rule that the package breaks; otherwise answers what it has read.
 *
 * @param {PackageFiles} files
 */
export function checkPackage(files) {
  checkEntries(files);
  const quiz = checkedQuiz(files);
  const manifest = checkedManifest(files);
  const packageId = manifest.id.trim();
  demand(isSafePackId(packageId), "Invalid manifest: illegal characters in ID.");
  refuseBundledId(packageId);
  return { quiz, manifest, packageId };
}
