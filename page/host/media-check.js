/** @typedef {{ valid: true, error?: undefined } | { valid: false, error: string }} MediaCheckResult */

const BYTES_PER_MB = 1024 * 1024;

/** @type {Map<string, { noun: string, extensions: string[], formats: string, limitMb: number }>} */
const MEDIA_KINDS = new Map()
  .set("image", {
    noun: "Image",
    extensions: [".jpg", ".jpeg", ".png", ".webp", ".gif"],
    formats: "JPG, PNG, WEBP, GIF",
    limitMb: 5,
  })
  .set("audio", { noun: "Audio", extensions: [".mp3", ".wav"], formats: "MP3, WAV", limitMb: 10 });

/**
 * @param {string} error
 * @returns {MediaCheckResult}
 */
const refusal = (error) => ({ valid: false, error });

/**
 * Whether a picked file may become a question's picture or clip, or a pack's cover.
 * @param {{ name: string, size: number } | null | undefined} file
 * @param {string} expectedType "image" or "audio"; any other accepts every file.
 * @returns {MediaCheckResult}
 */
export function validateMediaFile(file, expectedType) {
  if (!file) return refusal("No file selected.");
  const kind = MEDIA_KINDS.get(expectedType);
  if (!kind) return { valid: true };

  const extension = file.name.match(/\.[^.]*$/)?.[0].toLowerCase() ?? "unknown";
  if (!kind.extensions.includes(extension)) {
    return refusal(`Unsupported ${expectedType} format '${extension}'. Allowed formats: ${kind.formats}.`);
  }
  const sizeMb = file.size / BYTES_PER_MB;
  if (sizeMb > kind.limitMb) {
    const excess = `exceeds maximum ${kind.limitMb}MB size limit (file is ${sizeMb.toFixed(1)}MB).`;
    return refusal(`${kind.noun} '${file.name}' ${excess}`);
  }
  return { valid: true };
}
