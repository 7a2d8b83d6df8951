import assert from "node:assert/strict";
import { test } from "node:test";
import { openPage, reloadPage } from "../support/browser.js";

const DAY = 24 * 60 * 60 * 1000;

/**
 * Answers the release check with what the test gives it (a body, or a status), and notes each request's query.
 * @param {import("playwright-core").Page} page
 */
async function releaseServer(page) {
  const server = {
    /** @type {{ status?: number, body?: unknown }} */
    answer: { body: { updateAvailable: false } },
    /** @type {string[]} */
    requests: [],
  };
  await page.route(/\/api\/v1\/app-releases\/latest\?/, (route) => {
    const url = new URL(route.request().url());
    server.requests.push(`${url.pathname}${url.search}`);
    const { status = 200, body } = server.answer;
    return route.fulfill({ status, body: typeof body === "string" ? body : JSON.stringify(body) });
  });
  return server;
}

/** @typedef {import("../support/browser.js").PageOptions} PageOptions */

/**
 * The page on a clock that stands still, with the pack server's address set as an earlier script may set it, and
 * `window.open` noting what it is asked to open. The notices start once the page's other controllers have.
 * @param {import("node:test").TestContext} t
 * @param {PageOptions} [options]
 */
async function openUpdatePage(t, options = {}) {
  const page = await openPage(t, {
    fakeClock: true,
    ...options,
    beforeLoad: () => {
      window.KQ_SERVER_URL = "https://packs.test";
      /** @type {string[][]} */
      const opened = [];
      Object.assign(window, { opened });
      window.open = (...args) => {
        opened.push(args.map(String));
        return null;
      };
    },
  });
  await page.clock.runFor(1);
  return page;
}

/**
 * The automatic checks that went out until now: a check by hand follows any that did, and is left out.
 * @param {import("playwright-core").Page} page
 * @param {{ requests: string[] }} server
 */
async function automaticChecks(page, server) {
  await page.evaluate(() => window.AppUpdateService.check({ manual: true }));
  return server.requests.splice(0).slice(0, -1);
}

/**
 * The notices as the user sees them.
 * @param {import("playwright-core").Page} page
 */
const notices = (page) =>
  page.evaluate(() => ({
    banner: /** @type {HTMLElement} */ (document.querySelector("#appUpdateBanner")).hidden
      ? null
      : `${document.querySelector("#appUpdateBannerTitle")?.textContent} | ${document.querySelector("#appUpdateBannerText")?.textContent}`,
    status: document.querySelector("#updateCheckStatus")?.textContent,
    version: document.querySelector("#settingsAppVersion")?.textContent,
  }));

/** @param {import("playwright-core").Page} page */
const checkByHand = async (page) => {
  await page.evaluate(() => window.AppUpdateService.check({ manual: true }));
  return notices(page);
};

test("the first check waits 2.5 seconds, a day passes before the next, and a banner stays until dismissed", async (t) => {
  const page = await openUpdatePage(t);
  const server = await releaseServer(page);
  server.answer = {
    body: { updateAvailable: true, latestVersion: "2.0.0", title: "<b>Spring</b> release", required: true },
  };
  await page.clock.runFor(2_400);
  assert.deepEqual(server.requests, []);
  await page.clock.runFor(200);
  await page.waitForFunction(() => !(/** @type {HTMLElement} */ (document.querySelector("#appUpdateBanner")).hidden));
  // A browser on Linux reports itself as the fallback does for every platform but macOS.
  assert.deepEqual(server.requests.splice(0), [
    "/api/v1/app-releases/latest?platform=windows&arch=x86_64&edition=all&currentVersion=1.0.4",
  ]);
  assert.deepEqual(await notices(page), {
    banner: "A required KettleQuarry update is available | Version 2.0.0: <b>Spring</b> release",
    status: "Version 2.0.0 is available.",
    version: "1.0.4",
  });
  // The time of the answer, which came within the last tenth of a second.
  const checkedAt = Number(await page.evaluate(() => localStorage.getItem("kq.appUpdate.lastCheckAt")));
  assert.ok(checkedAt > Date.parse("2030-01-01T20:00:02.500Z") && checkedAt <= Date.parse("2030-01-01T20:00:02.601Z"));

  // An answer without an update leaves the banner; a dismissal hides it for that version only.
  server.answer = { body: { updateAvailable: false } };
  assert.deepEqual((await checkByHand(page)).status, "You have the latest version.");
  assert.notEqual((await notices(page)).banner, null);
  await page.click("#appUpdateDismissBtn");
  assert.equal(await page.evaluate(() => localStorage.getItem("kq.appUpdate.dismissedVersion")), "2.0.0");
  server.answer = { body: { updateAvailable: true, latestVersion: "2.0.0", title: "Spring" } };
  assert.deepEqual(await checkByHand(page), { banner: null, status: "Version 2.0.0 is available.", version: "1.0.4" });
  server.answer = { body: { updateAvailable: true, latestVersion: "2.0.1", title: "Spring, mended" } };
  assert.equal((await checkByHand(page)).banner, "A KettleQuarry update is available | Version 2.0.1: Spring, mended");
  server.requests.length = 0;

  // Within a day of the last check a new start asks nothing; a day later it does.
  await reloadPage(page);
  await page.clock.runFor(10_000);
  assert.equal((await automaticChecks(page, server)).length, 0);
  await page.clock.runFor(DAY);
  await reloadPage(page);
  await page.clock.runFor(3_000);
  assert.equal((await automaticChecks(page, server)).length, 1);
});

test("what the stored time of the last check holds back", async (t) => {
  const now = Date.parse("2030-01-01T20:00:00Z");
  /** @type {[string, string, number][]} */
  const cases = [
    ["no number", "yesterday", 1],
    ["an hour ago", String(now - 3_600_000), 0],
    ["a day and a second ago", String(now - DAY - 1000), 1],
    ["an hour from now", String(now + 3_600_000), 0],
  ];
  for (const [what, stored, requests] of cases) {
    const page = await openUpdatePage(t, { keys: { "kq.appUpdate.lastCheckAt": stored } });
    const server = await releaseServer(page);
    await page.clock.runFor(3_000);
    assert.equal((await automaticChecks(page, server)).length, requests, what);
  }
});

test("a check by hand ends with one status line, whatever the server answers", async (t) => {
  const page = await openUpdatePage(t);
  const server = await releaseServer(page);
  const unable = "Unable to check right now. Please try again later.";
  /** @type {[string, { status?: number, body?: unknown }, string, boolean][]} */
  const cases = [
    ["no update", { body: { updateAvailable: false } }, "You have the latest version.", true],
    [
      "an update said as text",
      { body: { updateAvailable: "true", latestVersion: "9" } },
      "You have the latest version.",
      true,
    ],
    ["a number", { body: 5 }, "You have the latest version.", true],
    ["null", { body: "null" }, unable, true],
    ["a body that is no JSON", { body: "<html>" }, unable, false],
    ["a 500", { status: 500, body: { updateAvailable: true, latestVersion: "9" } }, unable, false],
    ["a 304", { status: 304 }, unable, false],
  ];
  for (const [what, answer, status, isNoted] of cases) {
    await page.evaluate(() => localStorage.removeItem("kq.appUpdate.lastCheckAt"));
    server.answer = answer;
    assert.equal((await checkByHand(page)).status, status, what);
    assert.equal(await page.evaluate(() => localStorage.getItem("kq.appUpdate.lastCheckAt") !== null), isNoted, what);
  }
  assert.equal((await notices(page)).banner, null);
});

test("the platforms that are checked, and where View update goes", async (t) => {
  const page = await openUpdatePage(t);
  const server = await releaseServer(page);
  // The check reads the setting each time it runs, and takes it as it stands, a trailing slash included.
  await page.evaluate(() => Object.assign(window, { KQ_SERVER_URL: "https://packs.test/" }));
  server.answer = { body: { updateAvailable: true, latestVersion: "3.0", title: "T" } };

  // Without a release found, View update does nothing.
  await page.evaluate(() => window.AppUpdateService.openDownload());
  /** @type {[string | undefined, string[][]][]} */
  const addresses = [
    [
      "https://kettlequarry.example/download?v=3",
      [["https://kettlequarry.example/download?v=3", "_blank", "noopener,noreferrer"]],
    ],
    ["javascript:alert(document.cookie)", []],
    ["http://kettlequarry.example/download", []],
    ["/download", []],
    [undefined, []],
  ];
  for (const [downloadPageUrl, opened] of addresses) {
    server.answer = { body: { updateAvailable: true, latestVersion: "3.0", title: "T", downloadPageUrl } };
    await checkByHand(page);
    await page.click("#appUpdateDownloadBtn", { force: true });
    assert.deepEqual(
      await page.evaluate(() => /** @type {any} */ (window).opened.splice(0)),
      opened,
      String(downloadPageUrl),
    );
  }
  assert.match(server.requests[0], /^\/\/api\/v1\/app-releases\/latest\?/);

  // With the desktop application the platform comes from it, and the link goes to it to open.
  await page.evaluate(() => {
    const calls = /** @type {unknown[][]} */ ([]);
    Object.assign(window, {
      nativeCalls: calls,
      NativeBridge: {
        invoke: async (/** @type {string} */ name, /** @type {unknown} */ args) => {
          calls.push([name, args]);
          if (name === "get_diagnostics") return /** @type {any} */ (window).diagnostics;
          throw "Only secure KettleQuarry links can be opened.";
        },
      },
    });
  });
  /** @type {[Record<string, string>, string | null][]} */
  const targets = [
    [{ platform: "linux", arch: "x86_64" }, "platform=linux&arch=x86_64"],
    [{ platform: "darwin", arch: "arm64" }, "platform=macos&arch=aarch64"],
    [{ platform: "darwin", arch: "x64" }, "platform=macos&arch=x86_64"],
    [{ platform: "win32", arch: "x86_64" }, "platform=windows&arch=x86_64"],
    [{ platform: "win32", arch: "aarch64" }, null],
    [{ platform: "linux", arch: "aarch64" }, null],
    [{ platform: "freebsd", arch: "x86_64" }, null],
  ];
  for (const [target, query] of targets) {
    server.requests.length = 0;
    await page.evaluate(
      (target) => Object.assign(window, { diagnostics: { version: "1.0.4 beta", ...target } }),
      target,
    );
    const { status, version } = await checkByHand(page);
    const asked = server.requests.map((request) => request.split("?")[1]);
    assert.deepEqual(asked, query ? [`${query}&edition=all&currentVersion=1.0.4%20beta`] : [], JSON.stringify(target));
    assert.equal(status, query ? "Version 3.0 is available." : "Update checks are not available for this platform.");
    assert.equal(version, "1.0.4 beta");
  }
  server.answer = { body: { updateAvailable: true, latestVersion: "3.0", downloadPageUrl: "javascript:alert(1)" } };
  await page.evaluate(() =>
    Object.assign(window, { diagnostics: { version: "1.0.4", platform: "linux", arch: "x86_64" } }),
  );
  await checkByHand(page);
  await page.evaluate(() => /** @type {any} */ (window).nativeCalls.splice(0));
  await page.evaluate(() => window.AppUpdateService.openDownload());
  // The desktop application judges the address itself, and a refusal changes nothing on the screen.
  assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).nativeCalls), [
    ["open_kettlequarry_url", { url: "javascript:alert(1)" }],
  ]);
  assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).opened), []);
});
