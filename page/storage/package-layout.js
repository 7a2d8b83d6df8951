/** What archiving tools add around a package's own entries. */
/** @import { SizedEntry } from "./package-limits.js" */

/** @param {string} path */
export const isMacMetadata = (path) => path.includes("__MACOSX") || path.includes(".DS_Store");

/**
 * Takes the entries out of their folder when a pack was zipped together with it. Empty files beside that folder are no
 * part of the pack.
 *
 * @template {SizedEntry} Entry
 * @param {Entry[]} entries
 * @returns {Entry[]}
 */
export function withoutEnclosingFolder(entries) {
  const hasRootFiles = entries.some(({ path, size }) => size > 0 && !path.includes("/"));
  const nested = entries.filter(({ path }) => path.includes("/"));
  const folders = new Set(nested.map(({ path }) => path.slice(0, path.indexOf("/") + 1)));
  if (hasRootFiles || folders.size !== 1) return entries;
  const [folder] = folders;
  return nested
    .filter(({ path }) => path !== folder)
    .map((entry) => ({ ...entry, path: entry.path.slice(folder.length) }));
}
