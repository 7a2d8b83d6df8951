/**
 * Whether an id can name a pack's folder without reaching outside it. "." would be the whole library.
 *
 * @param {unknown} id
 */
export const isSafePackId = (id) => typeof id === "string" && id !== "" && id !== "." && !/[/\\]|\.\./.test(id);

/**
 * Whether an id, as any version may have stored it, names a folder below the library's: "a/b" does, but "", "." and
 * "a/../b" name the library itself or reach outside it, so no pack is read there.
 *
 * @param {unknown} id
 */
export const namesPackFolder = (id) =>
  typeof id === "string" && id.split("/").every((segment) => segment !== "" && segment !== "." && segment !== "..");
