export const MEDIA_PREFIX = "media/";

/**
 * @param {unknown} reference
 * @returns {reference is string}
 */
export const isInMediaFolder = (reference) => typeof reference === "string" && reference.startsWith(MEDIA_PREFIX);

/** @param {string} text */
function percentDecoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

/**
 * Turns a stored, resolved or typed media reference into "media/<name>". What has no such form comes back unchanged.
 *
 * @param {unknown} reference
 */
export function sanitizeRelativeMediaPath(reference) {
  if (typeof reference !== "string" || reference === "") return "";
  if (/^(data|blob):/.test(reference)) return reference;
  const decoded = percentDecoded(reference);
  const start = decoded.lastIndexOf(MEDIA_PREFIX);
  if (start >= 0) return decoded.slice(start).split(/[?#]/)[0];
  return /[/\\:]/.test(decoded) ? reference : MEDIA_PREFIX + decoded;
}

/**
 * The form in which a pack stores a reference. A package may bring names such as "media/track #1.mp3", which
 * sanitizing would cut off from their files, so a reference that names a file exactly is left alone.
 *
 * @param {unknown} reference
 * @param {{has(path: string): boolean}} packFiles
 */
export const storedReference = (reference, packFiles) =>
  isInMediaFolder(reference) && packFiles.has(reference) ? reference : sanitizeRelativeMediaPath(reference);

/**
 * Whether a sanitized reference needs a file. A data: URI holds its picture or sound itself.
 *
 * @param {string} reference
 */
export const isFileReference = (reference) => reference !== "" && !reference.startsWith("data:");

/**
 * The name under which a picked file is stored. It never holds "..", which no package may contain.
 *
 * @param {string} name
 */
export const safeFileName = (name) => name.replace(/[^A-Za-z0-9._-]|\.(?=\.)/g, "_");
