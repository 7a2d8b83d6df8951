/** @typedef {(first: CatalogueEntry, second: CatalogueEntry) => number} Order */

/** @type {Readonly<CatalogueFilters>} */
export const DEFAULT_FILTERS = { query: "", category: "", difficulty: "", audience: "", sort: "featured" };

/** The filters that are chosen from a list. Each is named after its field, which holds one value or several. */
export const LIST_FILTERS = /** @type {const} */ (["category", "difficulty", "audience"]);

/** @type {Order} */
const byName = (first, second) => first.name.localeCompare(second.name);
/** @type {Order} */
const byId = (first, second) => first.packId.localeCompare(second.packId);
/** @type {Order} */
const latestFirst = (first, second) => Date.parse(second.publishedAt) - Date.parse(first.publishedAt);
/** @type {Order} */
const featuredFirst = (first, second) => Number(second.isFeatured) - Number(first.isFeatured);
/** @type {Order} */
const byRank = (first, second) => (first.featuredRank ?? 0) - (second.featuredRank ?? 0);

/**
 * Each order settles the ties of the one before it.
 * @param {Order[]} orders
 * @returns {Order}
 */
function inTurn(...orders) {
  return (first, second) => orders.reduce((verdict, order) => verdict || order(first, second), 0);
}

const compareFeatured = inTurn(featuredFirst, byRank, latestFirst, byName, byId);
const OTHER_ORDERS = new Map([
  ["newest", inTurn(latestFirst, byName)],
  ["az", inTurn(byName, byId)],
]);

/** @param {CatalogueEntry} pack */
const searchTextOf = (pack) => [pack.name, pack.description, pack.category, ...pack.tags].join(" ").toLocaleLowerCase();

/**
 * @param {readonly CatalogueEntry[]} packs
 * @param {Partial<CatalogueFilters>} filters
 */
export function filterAndSortPacks(packs, { query = "", sort = "", ...chosen }) {
  const words = query.trim().replace(/\s+/g, " ").toLocaleLowerCase();
  return packs
    .filter((pack) => searchTextOf(pack).includes(words))
    .filter((pack) => LIST_FILTERS.every((field) => !chosen[field] || [pack[field]].flat().includes(chosen[field])))
    .sort(OTHER_ORDERS.get(sort) ?? compareFeatured);
}

/**
 * What a filter's list offers.
 * @param {readonly CatalogueEntry[]} packs
 * @param {(typeof LIST_FILTERS)[number]} field
 */
export function distinctValues(packs, field) {
  return [...new Set(packs.flatMap((pack) => pack[field]))].sort((first, second) => first.localeCompare(second));
}
