/** The text of a CSV question file, from bytes of unknown origin. */

/** Far above any quiz: five hundred questions with long texts take well under one megabyte. */
export const MAX_QUESTION_FILE_BYTES = 16 * 1024 * 1024;

export const tooLarge = () => new Error("This file is too large to be a CSV question file (the limit is 16 MB).");

const notText = () => new Error("This file is not a CSV question file: it holds binary data.");

/**
 * Spreadsheets save UTF-8, or UTF-16 with its byte-order mark; what is not UTF-8 shows as replacement characters.
 * @param {Uint8Array} bytes
 */
export function questionFileText(bytes) {
  if (bytes.length > MAX_QUESTION_FILE_BYTES) throw tooLarge();
  const encoding =
    bytes[0] === 0xff && bytes[1] === 0xfe ? "utf-16le" : bytes[0] === 0xfe && bytes[1] === 0xff ? "utf-16be" : "utf-8";
  const text = new TextDecoder(encoding).decode(bytes);
  if (text.includes("\u0000")) throw notText();
  return text;
}
