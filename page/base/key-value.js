/** The page's key-value store. A store that is full, switched off or holds garbage never makes a caller fail. */

/**
 * @param {string} key
 * @returns {string | null}
 */
export function readKey(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/**
 * @param {string} key
 * @param {string} value
 * @returns {boolean} Whether the store took the value.
 */
export function writeKey(key, value) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

/** @param {string} key */
export function removeKey(key) {
  try {
    localStorage.removeItem(key);
  } catch {
    // A store that can't be reached holds nothing to remove.
  }
}

/**
 * The texts of the JSON array under a key; anything else stored there reads as an empty list.
 * @param {string} key
 * @returns {string[]}
 */
export function readTextList(key) {
  try {
    const list = JSON.parse(readKey(key) ?? "[]");
    return Array.isArray(list) ? list.filter((item) => typeof item === "string") : [];
  } catch {
    return [];
  }
}
