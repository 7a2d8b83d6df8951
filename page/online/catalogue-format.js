/** What a catalogue must look like. One entry that breaks a rule refuses the whole catalogue. */
import { parseHttpsUrl } from "./https-url.js";

const PACK_ID_PATTERN = /^[a-z0-9]+(-[a-z0-9]+)*$/;

export class InvalidCatalogue extends Error {
  constructor() {
    super("catalogue_invalid_response");
  }
}

/**
 * @param {unknown} value
 * @param {number} max
 */
export const isText = (value, max) => typeof value === "string" && value.trim() !== "" && value.length <= max;

/** @param {unknown} value */
const isTextList = (value) => Array.isArray(value) && value.every((item) => isText(item, 80));

/** @param {unknown} value */
const isCount = (value) => Number.isInteger(value) && Number(value) > 0;

/** @type {Record<keyof CatalogueEntry, (value: unknown, context: { isFeatured: unknown, origin: string }) => boolean>} */
const FIELD_RULES = {
  packId: (value) => typeof value === "string" && PACK_ID_PATTERN.test(value),
  packVersion: (value) => isText(value, 80),
  name: (value) => isText(value, 160),
  description: (value) => isText(value, 2000),
  author: (value) => isText(value, 120),
  category: (value) => isText(value, 80),
  difficulty: (value) => isText(value, 40),
  audience: isTextList,
  tags: isTextList,
  questionCount: isCount,
  roundCount: isCount,
  coverUrl: (value, { origin }) => parseHttpsUrl(value)?.origin === origin,
  isFeatured: (value) => typeof value === "boolean",
  featuredRank: (value, { isFeatured }) => (isFeatured ? isCount(value) : value === null),
  publishedAt: (value) => typeof value === "string" && !Number.isNaN(Date.parse(value)),
};

/**
 * @param {any} pack
 * @param {string} origin the server's
 * @returns {CatalogueEntry | null}
 */
function checkedPack(pack, origin) {
  if (typeof pack !== "object" || pack === null || Array.isArray(pack)) return null;
  const context = { isFeatured: pack.isFeatured, origin };
  if (!Object.entries(FIELD_RULES).every(([field, holds]) => holds(pack[field], context))) return null;

  const fields = Object.fromEntries(Object.keys(FIELD_RULES).map((field) => [field, pack[field]]));
  return {
    .../** @type {CatalogueEntry} */ (fields),
    audience: [...pack.audience],
    tags: [...pack.tags],
    coverUrl: new URL(pack.coverUrl).href,
  };
}

/**
 * A copy of the entry with the known fields only, or null when it breaks a rule. Throws when `serverUrl` is no URL.
 * @param {any} pack
 * @param {string} serverUrl
 */
export const validatePack = (pack, serverUrl) => checkedPack(pack, new URL(serverUrl).origin);

/**
 * No catalogue is valid for a server address that is not one, not even an empty one.
 * @param {any} payload
 * @param {string} serverUrl
 * @returns {CataloguePayload}
 * @throws {InvalidCatalogue} or a TypeError when `serverUrl` is no URL
 */
export function validatePayload(payload, serverUrl) {
  const { origin } = new URL(serverUrl);
  if (payload?.schemaVersion !== 1 || !Array.isArray(payload.packs)) throw new InvalidCatalogue();
  /** @type {Map<string, CatalogueEntry>} */
  const packsById = new Map();
  for (const candidate of payload.packs) {
    const pack = checkedPack(candidate, origin);
    if (!pack || packsById.has(pack.packId)) throw new InvalidCatalogue();
    packsById.set(pack.packId, pack);
  }
  return { schemaVersion: 1, packs: [...packsById.values()] };
}
