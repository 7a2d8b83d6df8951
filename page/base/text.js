/**
 * Any JSON value as text to show. Imported packs may hold any type in any field, and `String()` throws on a record
 * that has a field named `toString`, so a record reads as empty text, like a missing value.
 * @param {unknown} value
 * @returns {string}
 */
export function textOf(value) {
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  if (!Array.isArray(value)) return "";
  return value
    .filter((item) => typeof item !== "object")
    .map(textOf)
    .join(", ");
}

/** @type {Record<string, string>} */
const ENTITIES = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#039;" };

/**
 * Escapes text for markup; a value that is not text is answered unchanged.
 * @template Value
 * @param {Value} value
 */
export function escapeHtml(value) {
  return typeof value === "string" ? value.replace(/[&<>"']/g, (character) => ENTITIES[character]) : value;
}

/**
 * "1 round", "5 rounds".
 * @param {number} count
 * @param {string} noun
 */
export const counted = (count, noun) => `${count} ${noun}${count === 1 ? "" : "s"}`;

/**
 * Escapes any value as text for markup; a missing one gives empty text.
 * @param {unknown} value
 */
export const escapeText = (value) => escapeHtml(textOf(value));
