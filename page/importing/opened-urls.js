/** The files that the operating system asks the application to open, as the native side announces them. */

/** @param {string} text */
function percentDecoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    // A stray "%" is taken as it stands; every escape that is whole is still decoded.
    return text.replace(/(?:%[0-9A-Fa-f]{2})+/g, (run) => {
      try {
        return decodeURIComponent(run);
      } catch {
        return run;
      }
    });
  }
}

/**
 * The path of the one file of a request that is imported: the first that names a package or a CSV file, in that
 * exact letter case. Null when there is none.
 * @param {unknown} urls
 * @returns {string | null}
 */
export function openedFilePath(urls) {
  if (!Array.isArray(urls)) return null;
  const chosen = urls.find((url) => typeof url === "string" && (url.endsWith(".kqquiz") || url.endsWith(".csv")));
  if (chosen === undefined) return null;
  return chosen.startsWith("file://") ? percentDecoded(chosen.slice("file://".length)) : chosen;
}

/**
 * A list without one occurrence of each of the other list's texts.
 * @param {readonly string[]} urls
 * @param {readonly string[]} seen
 */
export function withoutSeen(urls, seen) {
  const left = [...seen];
  return urls.filter((url) => {
    const index = left.indexOf(url);
    if (index >= 0) left.splice(index, 1);
    return index < 0;
  });
}
