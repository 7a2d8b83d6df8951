/** The confirm dialog, the toast and the escaping of text, which every screen uses. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openPage } from "../support/browser.js";

/**
 * Opens the confirm dialog from a focused button and answers its texts; the answer lands in `window.answer`.
 * @param {import("playwright-core").Page} page
 * @param {object} [options]
 */
const ask = (page, options) =>
  page.evaluate((given) => {
    const page = /** @type {any} */ (window);
    page.answer = "pending";
    /** @type {HTMLElement} */ (document.querySelector("#libraryImportPackBtn")).focus();
    window.showKettleQuarryConfirm(given).then((answer) => {
      page.answer = answer;
    });
    return ["Title", "Message", "CancelBtn", "ConfirmBtn"].map(
      (part) => document.querySelector(`#confirmationModal${part}`)?.textContent,
    );
  }, options);

/** @param {import("playwright-core").Page} page */
const outcome = (page) =>
  page.evaluate(async () => {
    await new Promise((resolve) => setTimeout(resolve, 20));
    return {
      answer: /** @type {any} */ (window).answer,
      open: !(/** @type {HTMLElement} */ (document.querySelector("#confirmationModalOverlay")).hidden),
      focus: document.activeElement?.id,
    };
  });

test("the confirm dialog answers yes only to its confirm button, and gives the focus back", async (t) => {
  const page = await openPage(t);
  await page.evaluate(() => window.AppRouter.navigate("library"));
  assert.deepEqual(await ask(page), ["Please confirm", "Are you sure you want to continue?", "Cancel", "Continue"]);
  assert.equal(await page.evaluate(() => document.activeElement?.id), "confirmationModalCancelBtn");
  await page.keyboard.press("Enter");
  assert.deepEqual(await outcome(page), { answer: false, open: false, focus: "libraryImportPackBtn" });

  const markup = { title: "<b>Drop</b> & go", message: "<img src=x onerror=window.ran=1>", confirmText: "Yes" };
  assert.deepEqual(await ask(page, markup), [markup.title, markup.message, "Cancel", "Yes"]);
  // Inside the box but on no button nothing happens; the dimmed ground, Escape and Cancel each say no.
  await page.click("#confirmationModalMessage");
  assert.equal((await outcome(page)).open, true);
  await page.click("#confirmationModalOverlay", { position: { x: 5, y: 5 } });
  assert.deepEqual(await outcome(page), { answer: false, open: false, focus: "libraryImportPackBtn" });
  for (const [press, expected] of /** @type {const} */ ([
    [() => page.keyboard.press("Escape"), false],
    [() => page.click("#confirmationModalCancelBtn"), false],
    [() => page.click("#confirmationModalConfirmBtn"), true],
  ])) {
    await ask(page);
    await press();
    assert.deepEqual(await outcome(page), { answer: expected, open: false, focus: "libraryImportPackBtn" });
  }
  assert.equal(await page.evaluate(() => /** @type {any} */ (window).ran), undefined);
});

test("a confirm dialog stands above every other dialog, and the toast below them all", async (t) => {
  const page = await openPage(t);
  await page.evaluate(() => window.AppRouter.navigate("setup"));
  await page.click("#helpButton");
  await page.waitForSelector("#helpOverlay.visible");
  await page.evaluate(() => {
    window.loadDiagnosticsInfo();
    window.showToast("Over everything?");
    window.showKettleQuarryConfirm({ title: "On top" });
  });
  const onTop = await page.evaluate(() =>
    ["#confirmationModalTitle", "#toast"].map((selector) => {
      const box = /** @type {Element} */ (document.querySelector(selector)).getBoundingClientRect();
      return document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2)?.closest("[id]")?.id;
    }),
  );
  assert.deepEqual(onTop, ["confirmationModalTitle", "confirmationModalOverlay"]);
});

test("a newer toast replaces the last at once and runs its own four seconds", async (t) => {
  const page = await openPage(t, { fakeClock: true });
  const shown = () =>
    page.evaluate(() => {
      const toast = /** @type {HTMLElement} */ (document.querySelector("#toast"));
      return toast.classList.contains("visible") ? toast.textContent : null;
    });
  await page.evaluate(() => window.showToast('✅ "<b>Night</b>" saved'));
  await page.clock.runFor(1000);
  await page.evaluate(() => window.showToast("Second"));
  assert.equal(await shown(), "Second");
  await page.clock.runFor(3500);
  assert.equal(await shown(), "Second", "the first one's time does not hide it");
  await page.clock.runFor(600);
  assert.equal(await shown(), null);
});

test("text is escaped for markup in one way everywhere", async (t) => {
  const page = await openPage(t);
  const escaped = await page.evaluate(() => [
    ...["a & b < c", "&amp;", `"q" 'a' >`, 5, null].map((value) => window.escapeHtml(value)),
    ...[`<p class="x">`, undefined, "", 7].map((value) => window.escapeHTML(value)),
  ]);
  assert.deepEqual(escaped, [
    "a &amp; b &lt; c",
    "&amp;amp;",
    "&quot;q&quot; &#039;a&#039; &gt;",
    5,
    null,
    "&lt;p class=&quot;x&quot;&gt;",
    "",
    "",
    "7",
  ]);
});
