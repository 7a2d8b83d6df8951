import assert from "node:assert/strict";
import { test } from "node:test";
import { derivePackAction } from "../../page/online/catalogue-card.js";
import { filterAndSortPacks } from "../../page/online/catalogue-filters.js";
import { validatePayload } from "../../page/online/catalogue-format.js";

const SERVER = "https://packs.test";

/**
 * A catalogue entry as the server sends it, but for what `fields` change.
 * @param {Record<string, unknown>} [fields]
 */
const sent = (fields) => ({
  packId: "pub-night",
  packVersion: "1.2.0",
  name: "Pub Night",
  description: "Ten rounds for the regulars.",
  author: "The Quizmaster",
  category: "General Knowledge",
  difficulty: "Medium",
  audience: ["Adults"],
  tags: ["pub", "classic"],
  questionCount: 40,
  roundCount: 4,
  coverUrl: `${SERVER}/covers/pub-night.png`,
  isFeatured: false,
  featuredRank: null,
  publishedAt: "2025-03-01",
  ...fields,
});

/**
 * @param {unknown[]} packs
 * @param {string} [server]
 */
const outcomeOf = (packs, server = SERVER) => {
  try {
    return validatePayload({ schemaVersion: 1, packs }, server).packs;
  } catch (failure) {
    return failure instanceof Error ? failure.message : String(failure);
  }
};

test("an entry keeps exactly its fields, in their order, with its cover written in normal form", () => {
  const [kept] = /** @type {CatalogueEntry[]} */ (
    outcomeOf([sent({ coverUrl: "HTTPS://Packs.TEST:443/covers/../pub%20night.png", price: 3, name: "  Pub  " })])
  );
  assert.deepEqual(Object.keys(kept), Object.keys(sent()));
  assert.equal(kept.coverUrl, "https://packs.test/pub%20night.png");
  assert.equal(kept.name, "  Pub  ");
});

test("one entry that breaks a rule refuses the whole catalogue", () => {
  const refused = "catalogue_invalid_response";
  /** @type {[string, Record<string, unknown>, boolean][]} */
  const cases = [
    ["a featured entry with a rank", { isFeatured: true, featuredRank: 2 }, true],
    ["a featured entry with rank 0", { isFeatured: true, featuredRank: 0 }, false],
    ["a featured entry without a rank", { isFeatured: true, featuredRank: null }, false],
    ["an entry that is not featured, with a rank", { featuredRank: 1 }, false],
    ["an entry that is not featured, without the rank field", { featuredRank: undefined }, false],
    ["a flag that is text", { isFeatured: "false" }, false],
    ["an id of 80 characters", { packId: "a".repeat(80) }, true],
    ["an id of several groups", { packId: "90s-music-2" }, true],
    ["an id that is a number", { packId: 7 }, false],
    ["an id with a capital", { packId: "Pub-night" }, false],
    ["an id with two hyphens in a row", { packId: "pub--night" }, false],
    ["an id that ends with a hyphen", { packId: "pub-" }, false],
    ["a name of 160 characters", { name: "n".repeat(160) }, true],
    ["a name of 161 characters", { name: "n".repeat(161) }, false],
    ["a name of spaces", { name: "   " }, false],
    ["a missing author", { author: undefined }, false],
    ["a difficulty of 41 characters", { difficulty: "d".repeat(41) }, false],
    ["empty lists of audiences and tags", { audience: [], tags: [] }, true],
    ["an audience holding empty text", { audience: ["Adults", ""] }, false],
    ["a tag of 81 characters", { tags: ["t".repeat(81)] }, false],
    ["tags that are no list", { tags: "pub" }, false],
    ["no questions", { questionCount: 0 }, false],
    ["a fraction of a round", { roundCount: 1.5 }, false],
    ["a count as text", { questionCount: "40" }, false],
    ["a cover over http", { coverUrl: "http://packs.test/covers/a.png" }, false],
    ["a cover on another host", { coverUrl: "https://cdn.packs.test/covers/a.png" }, false],
    ["a cover on another port", { coverUrl: "https://packs.test:8443/covers/a.png" }, false],
    ["a cover that is a path", { coverUrl: "/covers/a.png" }, false],
    ["a date with a time", { publishedAt: "2025-03-01T18:30:00Z" }, true],
    ["a date that is no date", { publishedAt: "last Tuesday" }, false],
    ["a date that is a number", { publishedAt: 1740787200000 }, false],
  ];
  for (const [what, fields, isKept] of cases) {
    const outcome = outcomeOf([sent({ packId: "first" }), sent(fields)]);
    assert.equal(Array.isArray(outcome) && outcome.length, isKept ? 2 : false, what);
    if (!isKept) assert.equal(outcome, refused, what);
  }
  assert.equal(outcomeOf([sent(), sent({ name: "Another" })]), refused, "a repeated id");
  assert.equal(outcomeOf([sent(), null]), refused, "an entry that is null");
  assert.equal(outcomeOf([sent(), [sent()]]), refused, "an entry that is a list");
});

test("the catalogue itself must have schema 1 and a list, and covers on the server's own https origin", () => {
  const refused = "catalogue_invalid_response";
  /** @type {[string, unknown, string][]} */
  const cases = [
    ["an empty catalogue", { schemaVersion: 1, packs: [] }, "[]"],
    ["schema 2", { schemaVersion: 2, packs: [] }, refused],
    ["schema as text", { schemaVersion: "1", packs: [] }, refused],
    ["packs that are no list", { schemaVersion: 1, packs: {} }, refused],
    ["no body", null, refused],
  ];
  for (const [what, payload, outcome] of cases) {
    let answer;
    try {
      answer = JSON.stringify(validatePayload(payload, SERVER).packs);
    } catch (failure) {
      answer = failure instanceof Error ? failure.message : "";
    }
    assert.equal(answer, outcome, what);
  }
  const overHttp = "http://packs.test";
  assert.equal(outcomeOf([sent({ coverUrl: `${overHttp}/covers/a.png` })], overHttp), refused, "a server over http");
  assert.deepEqual(outcomeOf([], overHttp), []);
  // No catalogue is valid for an address that is none, not even an empty one.
  assert.throws(() => validatePayload({ schemaVersion: 1, packs: [] }, "packs.test"), TypeError);
});

/** @param {Record<string, unknown>} fields */
const entry = (fields) => /** @type {CatalogueEntry} */ (outcomeOf([sent(fields)])[0]);

test("the search takes its words as typed, in any case and spacing, from names, descriptions, categories and tags", () => {
  const packs = [
    entry({ packId: "a", name: "friday pub night" }),
    entry({ packId: "b", name: "Science", description: "Labs at the PUB night" }),
    entry({ packId: "c", name: "Tagged", tags: ["pub night"] }),
    entry({ packId: "d", name: "Categorised", category: "Pub Night Classics" }),
    entry({ packId: "e", name: "Elsewhere", author: "pub night", audience: ["pub night"], difficulty: "pub night" }),
  ];
  const found = (/** @type {Partial<CatalogueFilters>} */ filters) =>
    filterAndSortPacks(packs, { sort: "az", ...filters }).map((pack) => pack.packId);
  assert.deepEqual(found({ query: "  PUB \t  Night " }), ["d", "a", "b", "c"]);
  assert.deepEqual(found({ query: "pubnight" }), []);
  assert.deepEqual(found({ query: "   " }).length, 5);
});

test("each list filter keeps only its exact value, an audience being one of the entry's", () => {
  const packs = [
    entry({ packId: "a", name: "A", category: "Music", difficulty: "Easy", audience: ["Kids", "Adults"] }),
    entry({ packId: "b", name: "B", category: "Music", difficulty: "Hard", audience: ["Adults"] }),
    entry({ packId: "c", name: "C", category: "Music Trivia", difficulty: "Easy", audience: ["Kids"] }),
  ];
  /** @type {[Partial<CatalogueFilters>, string[]][]} */
  const cases = [
    [{ category: "Music" }, ["a", "b"]],
    [{ category: "music" }, []],
    [{ difficulty: "Easy" }, ["a", "c"]],
    [{ audience: "Kids" }, ["a", "c"]],
    [{ audience: "Kid" }, []],
    [{ category: "Music", difficulty: "Easy", audience: "Adults" }, ["a"]],
    [{ category: "", difficulty: "", audience: "" }, ["a", "b", "c"]],
  ];
  for (const [filters, ids] of cases) {
    assert.deepEqual(
      filterAndSortPacks(packs, { sort: "az", ...filters }).map((pack) => pack.packId),
      ids,
      JSON.stringify(filters),
    );
  }
});

test("the three orders, each with its ties settled, and the list given is left as it was", () => {
  const packs = [
    entry({ packId: "old-b", name: "Bravo", publishedAt: "2024-01-01" }),
    entry({ packId: "rank-2", name: "Zulu", isFeatured: true, featuredRank: 2, publishedAt: "2023-01-01" }),
    entry({ packId: "new-c", name: "Charlie", publishedAt: "2025-06-01" }),
    entry({ packId: "rank-1-old", name: "Yankee", isFeatured: true, featuredRank: 1, publishedAt: "2022-01-01" }),
    entry({ packId: "rank-1-new", name: "X-ray", isFeatured: true, featuredRank: 1, publishedAt: "2022-06-01" }),
    entry({ packId: "old-a2", name: "Alpha", publishedAt: "2024-01-01" }),
    entry({ packId: "old-a1", name: "Alpha", publishedAt: "2024-01-01T00:00:00.000Z" }),
  ];
  const before = packs.map((pack) => pack.packId);
  const order = (/** @type {string} */ sort) => filterAndSortPacks(packs, { sort }).map((pack) => pack.packId);
  const featured = ["rank-1-new", "rank-1-old", "rank-2", "new-c", "old-a1", "old-a2", "old-b"];
  assert.deepEqual(order("featured"), featured);
  assert.deepEqual(order("anything else"), featured);
  // Entries of the same date go by name alone: two of the same name stay in the order they came.
  assert.deepEqual(order("newest"), ["new-c", "old-a2", "old-a1", "old-b", "rank-2", "rank-1-new", "rank-1-old"]);
  assert.deepEqual(order("az"), ["old-a1", "old-a2", "old-b", "new-c", "rank-1-new", "rank-1-old", "rank-2"]);
  assert.deepEqual(
    packs.map((pack) => pack.packId),
    before,
  );
});

test("a card offers to open a pack that the library holds, and to install any other", () => {
  const pack = entry({});
  assert.deepEqual(derivePackAction(pack, new Set(["pub-night", "default"])), {
    kind: "installed",
    label: "✓ In Your Library",
  });
  assert.deepEqual(derivePackAction(pack, new Set(["pub-night-2"])), { kind: "owned", label: "↓ Owned · Install" });
});
