/**
 * Whether an id can name a pack's folder without reaching outside it. "." would be the whole library.
 *
 * @param {unknown} id
 */
export const isSafePackId = (id) => typeof id === "string" && id !== "" && id !== "." && !/[/\\]|\.\./.test(id);

/** The id of a pack that was given none. */
export const newCustomPackId = () => `custom-${Date.now()}`;
