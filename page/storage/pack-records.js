/** The records that storage makes of a pack, and their defaults. */
import { countsOf } from "../packs/counts.js";
import { FIRST_PACK_VERSION } from "../packs/pack-release.js";
import { DEFAULT_THEME_ID } from "../themes/registry.js";

/** @param {unknown} value */
const isFilled = (value) => (Array.isArray(value) ? value.length > 0 : Boolean(value));

/**
 * A pack's details, each from the first record in which it is neither absent nor empty. The name has no default.
 *
 * @param {...Partial<Record<keyof PackDetails, any>>} records
 * @returns {PackDetails}
 */
export function detailsOf(...records) {
  const first = (/** @type {keyof PackDetails} */ field) => records.map((record) => record[field]).find(isFilled);
  return {
    name: first("name") ?? records[0].name,
    description: first("description") ?? "",
    author: first("author") ?? "",
    category: first("category") ?? "",
    difficulty: first("difficulty") ?? "Easy",
    audience: first("audience") ?? "All Ages",
    tags: first("tags") ?? [],
    coverImage: first("coverImage") ?? "",
    theme: first("theme") ?? DEFAULT_THEME_ID,
  };
}

/**
 * What a save stores about a pack besides its id and its questions.
 *
 * @param {PackData} packData
 */
export const metadataOf = (packData) => ({
  packVersion: packData.packVersion || FIRST_PACK_VERSION,
  ...detailsOf(packData),
  ...countsOf(packData),
});

/**
 * @param {string} id
 * @param {ReturnType<typeof metadataOf>} metadata
 * @returns {PackManifest}
 */
export function manifestOf(id, { packVersion, name, ...rest }) {
  return { formatVersion: 1, id, packVersion, name, type: "kqquiz", ...rest };
}

/**
 * @template {{packVersion?: string | null}} Stored
 * @param {Stored} record
 * @param {string | null} packVersion
 * @returns {Stored}
 */
export const markedOfficial = (record, packVersion) => ({
  ...record,
  source: "official",
  isReadonly: true,
  packVersion: packVersion || record.packVersion || null,
});

/** The fields of packs and questions that live only in memory. */
const RUN_TIME_FIELDS = [
  "isFavorite",
  "resolvedCoverImage",
  "resolvedMedia",
  "_copyMediaFromQuizId",
  "_tempCoverFile",
  "_tempFile",
  "_tempObjectUrl",
];

/** @param {object} record a pack, a registry entry or a question; changed in place */
export function removeRunTimeFields(record) {
  for (const field of RUN_TIME_FIELDS) Reflect.deleteProperty(record, field);
}

/** @param {{questions: object[]}} pack changed in place, as are its questions */
export function removeRunTimeFieldsOfPack(pack) {
  for (const record of [pack, ...pack.questions]) removeRunTimeFields(record);
}

/** @param {Partial<PackCounts>} entry */
export const lacksCounts = (entry) => entry.questionCount === undefined || entry.roundCount === undefined;
