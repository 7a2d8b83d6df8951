import assert from "node:assert/strict";
import { test } from "node:test";
import { openPage } from "../support/browser.js";

const SERVER = "https://packs.test";
const CACHE_KEY = "kettlequarry.catalogue.v1";

/** @param {string} packId */
const entry = (packId) => ({
  packId,
  packVersion: "1.0.0",
  name: `Pack ${packId}`,
  description: "A pack.",
  author: "The Quizmaster",
  category: "General",
  difficulty: "Easy",
  audience: [],
  tags: [],
  questionCount: 4,
  roundCount: 2,
  coverUrl: `${SERVER}/covers/${packId}.png`,
  isFeatured: false,
  featuredRank: null,
  publishedAt: "2025-01-01",
});

/**
 * How the test's server answers one request: a response, a connection that fails, or nothing at all.
 * @typedef {{ status: number, etag?: string, body?: string } | "refused" | "silent"} Answer
 */

/**
 * Serves the catalogue from the answers the test gives it, one a request, and notes what each request carried.
 * @param {import("playwright-core").Page} page
 */
async function catalogueServer(page) {
  /** @type {Answer[]} */
  const answers = [];
  /** @type {{ url: string, ifNoneMatch: string | undefined }[]} */
  const requests = [];
  await page.route(/\/api\/v1\/catalogue\/packs$/, async (route) => {
    const request = route.request();
    requests.push({ url: request.url(), ifNoneMatch: (await request.allHeaders())["if-none-match"] });
    const answer = answers.shift() ?? "refused";
    if (answer === "silent") return;
    if (answer === "refused") return route.abort("connectionrefused");
    await route.fulfill({
      status: answer.status,
      // A plain browser reads the tag only when the server lets it; the desktop application needs no such header.
      headers: answer.etag ? { ETag: answer.etag, "Access-Control-Expose-Headers": "ETag" } : {},
      body: answer.body ?? "",
    });
  });
  return { answers, requests };
}

/**
 * One load in the page, from a client made as Discover makes it, with the stored copy as it then stands.
 * @param {import("playwright-core").Page} page
 * @param {{ serverUrl?: string, refuseStore?: boolean }} [options]
 */
function load(page, options = {}) {
  return page.evaluate(async ({ serverUrl, refuseStore }) => {
    const storage = refuseStore
      ? {
          getItem: () => null,
          setItem: () => {
            throw new Error("full");
          },
        }
      : undefined;
    const client = window.KettleQuarryCatalogue.createCatalogueClient({ serverUrl, storage });
    const result = await client.load();
    const text = localStorage.getItem("kettlequarry.catalogue.v1");
    /** @type {any} */
    let stored = text;
    try {
      stored = JSON.parse(text ?? "null");
    } catch {
      // The test left something there that is no JSON, and shows it as it stands.
    }
    return { serverUrl: client.serverUrl, result, stored };
  }, options);
}

/** @param {string[]} ids */
const payload = (ids) => JSON.stringify({ schemaVersion: 1, packs: ids.map(entry) });

test("each answer of the server, and what the load makes of it with and without a stored copy", async (t) => {
  const page = await openPage(t, {
    fakeClock: true,
    beforeLoad: () => {
      window.KQ_SERVER_URL = "https://packs.test";
    },
  });
  const server = await catalogueServer(page);

  server.answers.push({ status: 200, etag: 'W/"v1"', body: payload(["first", "second"]) });
  const fresh = await load(page);
  assert.equal(fresh.serverUrl, SERVER);
  assert.deepEqual(server.requests.shift(), { url: `${SERVER}/api/v1/catalogue/packs`, ifNoneMatch: undefined });
  assert.deepEqual(
    { ...fresh.result, packs: fresh.result.packs.map((/** @type {CatalogueEntry} */ pack) => pack.packId) },
    {
      status: "ready",
      source: "network",
      packs: ["first", "second"],
      fetchedAt: "2030-01-01T20:00:00.000Z",
      isStale: false,
    },
  );
  assert.deepEqual(fresh.stored, {
    etag: 'W/"v1"',
    fetchedAt: "2030-01-01T20:00:00.000Z",
    payload: { schemaVersion: 1, packs: [entry("first"), entry("second")] },
  });

  await page.clock.runFor(60_000);
  /** @type {[string, Answer, Partial<CatalogueLoadResult>][]} */
  const withCopy = [
    ["a 304", { status: 304 }, { status: "ready", source: "cache", isStale: false }],
    ["a 500", { status: 500, body: payload(["other"]) }, { status: "offline", errorCode: "catalogue_offline" }],
    ["a 404", { status: 404 }, { status: "offline", errorCode: "catalogue_offline" }],
    ["a body that is no JSON", { status: 200, body: "<html>" }, { status: "offline", errorCode: "catalogue_offline" }],
    [
      "a refused payload",
      { status: 200, body: payload(["Bad"]) },
      { status: "offline", errorCode: "catalogue_offline" },
    ],
    ["a refused connection", "refused", { status: "offline", errorCode: "catalogue_offline" }],
  ];
  for (const [what, answer, expected] of withCopy) {
    server.answers.push(answer);
    const { result, stored } = await load(page);
    assert.deepEqual(server.requests.shift()?.ifNoneMatch, 'W/"v1"', what);
    const { packs, ...rest } = result;
    const isOffline = expected.status === "offline";
    assert.deepEqual(
      rest,
      {
        source: "cache",
        fetchedAt: "2030-01-01T20:00:00.000Z",
        isStale: isOffline,
        ...expected,
      },
      what,
    );
    assert.deepEqual(packs, [entry("first"), entry("second")], what);
    assert.equal(stored.fetchedAt, "2030-01-01T20:00:00.000Z", `${what} leaves the stored copy`);
  }

  // A server that never answers is given up after 8 seconds.
  server.answers.push("silent");
  const waiting = load(page);
  await page.clock.runFor(7_900);
  assert.equal(
    await Promise.race([waiting.then(() => "ended"), page.waitForTimeout(200).then(() => "waiting")]),
    "waiting",
  );
  await page.clock.runFor(200);
  assert.equal((await waiting).result.status, "offline");
  server.requests.length = 0;

  // A catalogue without an entity tag is stored with an empty one, and the next load asks without one.
  server.answers.push({ status: 200, body: payload(["third"]) }, "refused");
  assert.equal((await load(page)).stored.etag, "");
  assert.equal((await load(page)).result.status, "offline");
  assert.deepEqual(
    server.requests.map((request) => request.ifNoneMatch),
    ['W/"v1"', undefined],
  );
  server.requests.length = 0;

  // Another server's covers are not this one's: its stored copy is no copy for it.
  server.answers.push("refused");
  const elsewhere = await load(page, { serverUrl: "https://packs.test:8443" });
  assert.equal(server.requests.shift()?.ifNoneMatch, undefined);
  assert.deepEqual(elsewhere.result, {
    status: "error",
    source: null,
    packs: [],
    fetchedAt: null,
    isStale: false,
    errorCode: "catalogue_unavailable",
  });

  await page.evaluate((key) => localStorage.setItem(key, "{not json"), CACHE_KEY);
  /** @type {[string, Answer, string][]} */
  const withoutCopy = [
    ["a 304 that confirms nothing", { status: 304 }, "catalogue_unavailable"],
    ["a 500", { status: 500 }, "catalogue_unavailable"],
    ["a body that is no JSON", { status: 200, body: "[" }, "catalogue_unavailable"],
    ["a refused payload", { status: 200, body: payload(["a", "a"]) }, "catalogue_invalid_response"],
    ["schema 2", { status: 200, body: JSON.stringify({ schemaVersion: 2, packs: [] }) }, "catalogue_invalid_response"],
    ["a refused connection", "refused", "catalogue_unavailable"],
  ];
  for (const [what, answer, errorCode] of withoutCopy) {
    server.answers.push(answer);
    const { result, stored } = await load(page);
    assert.deepEqual([result.status, result.errorCode, result.packs], ["error", errorCode, []], what);
    assert.equal(stored, "{not json", `${what} leaves what is stored`);
  }

  // An empty catalogue is a catalogue; a store that refuses it costs only the offline copy.
  server.answers.push({ status: 200, etag: '"e"', body: payload([]) }, { status: 200, body: payload(["kept"]) });
  assert.deepEqual((await load(page)).stored.payload, { schemaVersion: 1, packs: [] });
  const unstored = await load(page, { refuseStore: true });
  assert.deepEqual([unstored.result.status, unstored.result.packs.length, unstored.stored.etag], ["ready", 1, '"e"']);
});

test("the client's address: its own, else the page's setting, one trailing slash less", async (t) => {
  const page = await openPage(t, {
    fakeClock: true,
    beforeLoad: () => {
      window.KQ_SERVER_URL = "https://packs.test//";
    },
  });
  const server = await catalogueServer(page);
  server.answers.push("refused", "refused", "refused");
  const addresses = [];
  for (const serverUrl of [undefined, "", "https://packs.test/"])
    addresses.push((await load(page, { serverUrl })).serverUrl);
  assert.deepEqual(addresses, ["https://packs.test/", "https://packs.test/", "https://packs.test"]);
  assert.deepEqual(
    server.requests.map((request) => request.url),
    [
      "https://packs.test//api/v1/catalogue/packs",
      "https://packs.test//api/v1/catalogue/packs",
      "https://packs.test/api/v1/catalogue/packs",
    ],
  );
  // An address that is not absolute asks nothing of anyone, the page's own files included.
  const { result } = await load(page, { serverUrl: "packs" });
  assert.deepEqual([result.status, result.errorCode], ["error", "catalogue_unavailable"]);
  assert.equal(server.requests.length, 3);
});
