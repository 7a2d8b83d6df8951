import { countsOf } from "../packs/counts.js";
import { detailsOf } from "./pack-records.js";

/** @param {string} id */
export const isBundledId = (id) => Object.hasOwn(window.BUNDLED_PACKS, id);

/**
 * A built-in pack, as a copy that the caller may change.
 *
 * @param {string} id
 * @returns {QuizPack}
 */
export const bundledPack = (id) => ({
  ...structuredClone(window.BUNDLED_PACKS[id]),
  id,
  source: "bundled",
  isReadonly: true,
});

/** @returns {LibraryRegistry} */
export function bundledEntries() {
  /** @type {LibraryRegistry} */
  const entries = new Map();
  for (const [id, pack] of Object.entries(window.BUNDLED_PACKS)) {
    const details = structuredClone(detailsOf(pack));
    entries.set(id, { id, ...details, theme: pack.theme, ...countsOf(pack), source: "bundled", isReadonly: true });
  }
  return entries;
}
