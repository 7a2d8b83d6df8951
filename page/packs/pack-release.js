export const PACK_VERSION_PATTERN = /^\d+\.\d+\.\d+(?:-[0-9A-Za-z.-]+)?$/;

/** The version of a pack that is saved without one. */
export const FIRST_PACK_VERSION = "1.0.0";

/** @param {unknown} value */
export const isValidPackVersion = (value) => typeof value === "string" && PACK_VERSION_PATTERN.test(value.trim());
