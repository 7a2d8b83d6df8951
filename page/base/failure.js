import { textOf } from "./text.js";

/**
 * What to tell the user about a failure: an error's message, or the plain text with which the native side rejects.
 * @param {unknown} failure
 */
export const reasonOf = (failure) => (failure instanceof Error ? failure.message : textOf(failure));
