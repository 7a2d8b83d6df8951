export const MAX_FILES = 500;

/** The limit of one file, and of all files together, uncompressed. */
export const MAX_BYTES = 50 * 1024 * 1024;

/** @typedef {{path: string, size: number}} SizedEntry */

export const tooManyFiles = () => new Error(`Package exceeds file limit (${MAX_FILES}).`);

export const packageTooLarge = () => new Error("Package exceeds size limit (50MB).");

/** @param {SizedEntry} entry */
export const isFolderEntry = ({ path, size }) => size === 0 && path.endsWith("/");

/**
 * A value from a package, fit for a message: it may be of any type, and a data: URI is megabytes long.
 *
 * @param {unknown} value
 */
export function quoted(value) {
  const text = typeof value === "string" ? value : String(JSON.stringify(value));
  return text.length > 200 ? `${text.slice(0, 120)}…` : text;
}

/** @param {SizedEntry} entry */
export function checkFileSize({ path, size }) {
  if (size > MAX_BYTES) throw new Error(`Security Error: File too large - ${quoted(path)}`);
}

/** @param {SizedEntry[]} entries */
export function checkTotals(entries) {
  if (entries.filter((entry) => !isFolderEntry(entry)).length > MAX_FILES) throw tooManyFiles();
  if (entries.reduce((total, { size }) => total + size, 0) > MAX_BYTES) throw packageTooLarge();
}
