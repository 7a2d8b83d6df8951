/** Opens the built page from plain files in Chromium, where it runs on the browser driver and a clock can be faked. */
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after } from "node:test";
import { chromium } from "playwright-core";

export const BUILT_PAGE_FOLDER = new URL("../../build/page/", import.meta.url);

const browser = await chromium.launch({
  executablePath: execFileSync("which", ["chromium"], { encoding: "utf8" }).trim(),
  args: ["--disable-gpu", "--disable-quic", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
});
after(() => browser.close());

/**
 * @typedef {object} PageOptions
 * @property {Record<string, string>} [keys] What the key-value store holds at the first load.
 * @property {boolean} [fakeClock] Time stands still but for `page.clock.runFor`.
 * @property {() => void} [beforeLoad] Runs in the page before its own scripts.
 * @property {string} [readyWhen] The selector to wait for; by default the end of start-up.
 * @property {import("playwright-core").BrowserContextOptions} [context]
 */

/**
 * Opens the main page on an empty profile. The test fails if the page throws or asks the network for anything but the
 * pack server's API.
 * @param {import("node:test").TestContext} t
 * @param {PageOptions} [options]
 */
export async function openPage(t, { keys = {}, fakeClock, beforeLoad, readyWhen, context: contextOptions } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, ...contextOptions });
  context.setDefaultTimeout(60_000);

  /** @type {string[]} */
  const faults = [];
  context.on("weberror", (failure) => faults.push(failure.error().stack ?? failure.error().message));
  await context.route(/^https?:/, (route) => {
    const url = new URL(route.request().url());
    if (!url.pathname.startsWith("/api/")) faults.push(`Asked the network for ${url}`);
    return route.abort();
  });
  t.after(async () => {
    await context.close();
    assert.deepEqual(faults, []);
  });

  await context.addInitScript((keys) => {
    // The blank document that a new tab opens on has no store of its own.
    if (window.name === "seeded" || location.protocol === "about:") return;
    // A page starts from these keys alone, or from what the last document held as it was reloaded: the browser may
    // keep a local file's store beyond its context, and may drop the writes of a document that goes soon after them.
    const handedOver = window.name.startsWith("seeded ") ? JSON.parse(window.name.slice("seeded ".length)) : keys;
    window.name = "seeded";
    localStorage.clear();
    for (const [key, value] of Object.entries(handedOver)) localStorage.setItem(key, value);
  }, keys);
  if (beforeLoad) await context.addInitScript(beforeLoad);
  if (fakeClock) {
    await context.clock.install({ time: "2030-01-01T19:00:00Z" });
    await context.clock.pauseAt("2030-01-01T20:00:00Z");
  }

  const page = await context.newPage();
  await page.goto(new URL("kettle-quarry-trivia.html", BUILT_PAGE_FOLDER).href);
  await page.waitForSelector(readyWhen ?? "body[data-active-screen]", { state: "attached" });
  return page;
}

/**
 * Loads the page again on the same profile, as a restart does.
 * @param {import("playwright-core").Page} page
 */
export async function reloadPage(page) {
  // What the store holds now is what the next start finds, as it is for a page that quits and starts again.
  await page.evaluate(() => {
    window.name = `seeded ${JSON.stringify({ ...localStorage })}`;
  });
  await page.reload();
  await page.waitForSelector("body[data-active-screen]");
}
