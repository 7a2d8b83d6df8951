/** What the editor hands to storage, and the draft it keeps. Nothing here needs the page. */
import { FIRST_PACK_VERSION } from "../packs/pack-release.js";
import { DEFAULT_THEME_ID } from "../themes/registry.js";
import { detachedRow } from "./rows.js";

/**
 * The Quiz Details as typed, trimmed where the pack stores them trimmed.
 * @typedef {object} DetailsForm
 * @property {string} name
 * @property {string} author
 * @property {string} packId
 * @property {string} packVersion
 * @property {string} category
 * @property {string} difficulty empty when the list has no selection
 * @property {string} audience likewise
 * @property {string} theme
 * @property {string} description
 * @property {string} tags
 */

/**
 * The cover as the editor holds it.
 * @typedef {object} CoverState
 * @property {File | null} file picked and not yet saved
 * @property {string | null} url what the card shows
 * @property {string | null} path the stored "media/…" path of the pack that was opened
 */

/** Each way of storing names a nameless pack in its own words. */
const DEFAULT_NAMES = { save: "My Custom Quiz", export: "My Quiz" };

/** @param {string} text */
export const splitTags = (text) =>
  text
    .split(",")
    .map((tag) => tag.trim())
    .filter(Boolean);

/**
 * @param {DetailsForm} form
 * @param {readonly QuizQuestion[]} rows
 * @param {CoverState} cover
 * @param {{ action: "save" | "export", mediaSource: string | null }} options
 * @returns {PackData & { name: string }}
 */
export function packRecord(form, rows, cover, { action, mediaSource }) {
  return {
    packVersion: form.packVersion,
    name: form.name || DEFAULT_NAMES[action],
    description: form.description,
    author: form.author,
    category: form.category,
    difficulty: form.difficulty || "Easy",
    audience: form.audience || "All Ages",
    tags: splitTags(form.tags),
    theme: form.theme || DEFAULT_THEME_ID,
    // Copies that an edit made while the save runs does not reach into; they keep the picked files.
    questions: rows.map(detachedRow),
    _copyMediaFromQuizId: mediaSource,
    _tempCoverFile: cover.file,
    coverImage: cover.path || cover.url || "",
  };
}

/**
 * The pack that the media of a new or moved pack come from: the stored pack it moves away from, or the pack that a
 * copy not saved yet was made from.
 * @param {{ editingId: string | null, sourceQuizId: string | null }} binding
 * @param {string} targetId
 */
export function mediaSourceOf({ editingId, sourceQuizId }, targetId) {
  if (editingId !== null && editingId !== targetId) return editingId;
  return sourceQuizId;
}

/**
 * Where a pack goes and what it leaves behind.
 * @typedef {object} StorePlan
 * @property {string} targetId when it names another of the user's packs, the user agreed to replace that one
 * @property {string | null} movesFrom the stored pack that the editor moves away from, deleted once the pack is saved
 * @property {PackData} record
 */

/**
 * Stores the pack under its target. A pack that stands there is replaced by the save itself, which leaves it whole
 * when the save fails; the old pack of a move is deleted only once the new one is stored with all its media.
 * @param {{ saveQuiz(id: string, packData: PackData): Promise<void>, deleteQuiz(id: string): Promise<void> }} storage
 * @param {StorePlan} plan
 */
export async function storePack(storage, { targetId, movesFrom, record }) {
  await storage.saveQuiz(targetId, record);
  if (movesFrom) await storage.deleteQuiz(movesFrom);
}

/**
 * The draft of an edit, kept under `triviaNight.creatorDraft`.
 * @param {DetailsForm} form
 * @param {string | null} editingId
 * @param {readonly QuizQuestion[]} rows
 */
export const draftOf = (form, editingId, rows) => ({
  editingId,
  name: form.name,
  packVersion: form.packVersion || FIRST_PACK_VERSION,
  theme: form.theme || DEFAULT_THEME_ID,
  questions: rows,
});
