import { DEFAULT_SERVER_URL } from "../base/product.js";
import { textOf } from "../base/text.js";
import { storedFileUrl } from "../storage/stored-file-url.js";

/** For a pack without a cover: the first picture with one of its words in the pack's name or id. */
const FALLBACK_COVERS = [
  { url: "assets/cover_pop_culture.png", inName: ["pop culture"], inId: ["pop"] },
  { url: "assets/cover_music_rewind.png", inName: ["music"], inId: ["music"] },
  { url: "assets/cover_science_nature.png", inName: ["science", "nature"], inId: ["science"] },
  { url: "assets/cover_pub_trivia.png", inName: ["pub", "trivia"], inId: ["pub", "general"] },
];

/**
 * @param {unknown} text
 * @param {string[]} words
 */
const mentions = (text, words) => words.some((word) => textOf(text).toLowerCase().includes(word));

/**
 * A cover on the network is shown only from the pack server: a package that named another host would have the
 * application call it whenever its card is drawn.
 * @param {string} cover
 */
export function isCoverElsewhere(cover) {
  const urlOf = (/** @type {string} */ address) => {
    try {
      return new URL(address, location.href);
    } catch {
      return null;
    }
  };
  const url = urlOf(cover);
  if (!url || !/^(https?|wss?|ftp):$/.test(url.protocol)) return false;
  const server = urlOf(String(window.KQ_SERVER_URL || DEFAULT_SERVER_URL));
  return url.origin !== location.origin && url.origin !== server?.origin;
}

/**
 * @param {Pick<PackRegistryEntry, "id" | "name" | "coverImage" | "resolvedCoverImage">} quiz
 * @returns {string | null}
 */
export function getCoverArtUrl(quiz) {
  const cover = textOf(quiz.resolvedCoverImage) || textOf(quiz.coverImage);
  if (cover.startsWith("media/")) {
    return storedFileUrl(window.quizStorage.driver.api?.appDataPath, quiz.id, cover) ?? cover;
  }
  if (cover && !isCoverElsewhere(cover)) return cover;
  const fallback = FALLBACK_COVERS.find(({ inName, inId }) => mentions(quiz.name, inName) || mentions(quiz.id, inId));
  return fallback?.url ?? null;
}
