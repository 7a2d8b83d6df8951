/** The pack cards of Home, Library and Studio: what each kind of pack shows, and what its buttons do. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openPage } from "../support/browser.js";

/**
 * What a card made from a record shows: its title, kind, counts, cover and buttons.
 * @param {import("playwright-core").Page} page
 * @param {"home" | "studio"} grid
 * @param {any[]} records As stored, garbage included
 */
const cardsOf = (page, grid, records) =>
  page.evaluate(
    ([which, quizzes]) =>
      quizzes.map((quiz) => {
        const card =
          which === "home"
            ? window.createQuizPosterCard(
                quiz,
                () => {},
                () => {},
              )
            : window.createStudioQuizPosterCard(
                quiz,
                () => {},
                () => {},
                () => {},
              );
        const text = (/** @type {string} */ selector) => card.querySelector(selector)?.textContent?.trim();
        return {
          title: text("h4"),
          meta: [...card.querySelectorAll(".poster-meta-bar span")].map((part) => part.textContent),
          logo: card.querySelector(".poster-official-logo")?.getAttribute("alt") ?? null,
          cover: card.querySelector(".poster-cover-container img")?.getAttribute("src") ?? null,
          buttons: [...card.querySelectorAll("button")].map((button) => button.title),
        };
      }),
    /** @type {const} */ ([grid, records]),
  );

const MAKER = "KettleQuarry Trivia and Quiz Systems";

test("each kind of pack has its own label, logo and buttons", async (t) => {
  const page = await openPage(t);
  const counts = { questionCount: 12, roundCount: 3 };
  const records = [
    { id: "mine", name: "Mine", source: "local", ...counts },
    { id: "shop", name: "Shop", source: "official", isReadonly: true, ...counts },
    { id: "default", name: "Box", source: "bundled", isReadonly: true, ...counts },
    { id: "locked", name: "Locked", source: "local", isReadonly: true, ...counts },
  ];
  const meta = (/** @type {string} */ kind) => ["❓ 12 Questions (3 Rounds)", `👥 ${kind}`];
  const home = ["Play Quiz", "Toggle Favorite"];
  assert.deepEqual(
    (await cardsOf(page, "home", records)).map(({ meta, logo, buttons }) => ({ meta, logo, buttons })),
    [
      { meta: meta("Custom"), logo: null, buttons: ["Play Quiz", "Delete Pack", "Toggle Favorite"] },
      { meta: meta("Official"), logo: MAKER, buttons: ["Play Quiz", "Remove from Library", "Toggle Favorite"] },
      { meta: meta("Built-in"), logo: MAKER, buttons: home },
      { meta: meta("Custom"), logo: null, buttons: ["Play Quiz", "Delete Pack", "Toggle Favorite"] },
    ],
  );
  assert.deepEqual(
    (await cardsOf(page, "studio", records)).map(({ meta, logo, buttons }) => ({ meta, logo, buttons })),
    [
      { meta: meta("Custom"), logo: null, buttons: ["Play Quiz", "Copy / Duplicate Pack", "Edit Pack", "Delete Pack"] },
      { meta: meta("Official"), logo: MAKER, buttons: ["Play Quiz", "Edit Pack", "Remove from Library"] },
      { meta: meta("Built-in"), logo: MAKER, buttons: ["Play Quiz", "Edit Pack"] },
      { meta: meta("Official"), logo: MAKER, buttons: ["Play Quiz", "Edit Pack", "Remove from Library"] },
    ],
  );
});

test("counts, names and covers read as the record has them, markup included", async (t) => {
  const page = await openPage(t);
  const question = (/** @type {unknown} */ round) => ({ round, type: "text", question: "Q", answer: "A", media: "" });
  const cases = [
    [{ questionCount: 50, roundCount: 5 }, "❓ 50 Questions (5 Rounds)"],
    [{ questionCount: 1, roundCount: 1 }, "❓ 1 Question (1 Round)"],
    [{ questionCount: 0, roundCount: 0 }, "❓ 0 Questions"],
    [{ questionCount: null, roundCount: 4 }, "❓ N/A Questions"],
    [{ questionCount: "lots", roundCount: { n: 2 } }, "❓ N/A Questions"],
    [
      { questions: [question(1), question("1"), question(3), question(0), question("x")], questionCount: 99 },
      "❓ 5 Questions (2 Rounds)",
    ],
    [{ questions: [] }, "❓ 0 Questions (1 Round)"],
  ];
  const shown = await cardsOf(
    page,
    "home",
    cases.map(([fields], index) => ({ id: `p${index}`, source: "local", .../** @type {object} */ (fields) })),
  );
  assert.deepEqual(
    shown.map(({ meta }) => meta[0]),
    cases.map(([, label]) => label),
  );

  const names = await cardsOf(page, "home", [
    {
      id: "x",
      name: '<img src=x onerror="window.ran=1">&amp;',
      description: "<b>bold</b>",
      category: "<i>c</i>",
      source: "local",
    },
    { id: "y", name: "", source: "local" },
  ]);
  assert.deepEqual(
    names.map(({ title }) => title),
    ['<img src=x onerror="window.ran=1">&amp;', "Untitled Quiz"],
  );
  assert.equal(await page.evaluate(() => /** @type {any} */ (window).ran), undefined);

  // The pack's own cover first, else the first picture whose words its name or id holds.
  const covers = [
    [
      { id: "a", name: "Quiz", coverImage: "https://packs.kettlequarry.example/c.png" },
      "https://packs.kettlequarry.example/c.png",
    ],
    // Only the pack server is asked for a cover: another host would learn whenever the card is drawn.
    [{ id: "a", name: "Quiz", coverImage: "https://example.test/c.png" }, null],
    [{ id: "a", name: "Pub Quiz", coverImage: "http://example.test/c.png" }, "assets/cover_pub_trivia.png"],
    [{ id: "a", name: "Quiz", coverImage: "media/c.png", resolvedCoverImage: "app://r.png" }, "app://r.png"],
    [{ id: "a", name: "Friday Pub Night" }, "assets/cover_pub_trivia.png"],
    [{ id: "a", name: "Music Rounds" }, "assets/cover_music_rewind.png"],
    [{ id: "pop-1", name: "Science & Nature" }, "assets/cover_pop_culture.png"],
    [{ id: "science-1", name: "Quiz" }, "assets/cover_science_nature.png"],
    [{ id: "general-7", name: "Quiz" }, "assets/cover_pub_trivia.png"],
    [{ id: "a", name: "Quiz" }, null],
  ];
  const pictures = await cardsOf(
    page,
    "home",
    covers.map(([record]) => ({ .../** @type {object} */ (record), source: "local" })),
  );
  assert.deepEqual(
    pictures.map(({ cover }) => cover),
    covers.map(([, url]) => url),
  );

  // A cover that is gone leaves the card's own ground, with the pack's first letter on it.
  const gone = await page.evaluate(async () => {
    const card = window.createQuizPosterCard(
      /** @type {PackRegistryEntry} */ ({
        id: "g",
        name: "éclair night",
        coverImage: "assets/gone.png",
        source: "local",
      }),
      () => {},
      () => {},
    );
    document.querySelector("#featuredGridArea")?.append(card);
    while (card.querySelector("img")) await new Promise((resolve) => setTimeout(resolve, 20));
    const cover = /** @type {HTMLElement} */ (card.querySelector(".poster-cover-container"));
    return getComputedStyle(cover, "::after").content;
  });
  assert.equal(gone, '"É"');

  // A stored cover in the desktop application is loaded from the pack's folder.
  const stored = await page.evaluate(() => {
    window.NativeBridge = /** @type {any} */ ({ pathToUrl: (/** @type {string} */ path) => `asset://${path}` });
    /** @type {any} */ (window.quizStorage.driver).api = { appDataPath: "/home/me/data" };
    return window.getCoverArtUrl(/** @type {any} */ ({ id: "p1", name: "Quiz", coverImage: "media/cover_x.png" }));
  });
  assert.equal(stored, "asset:///home/me/data/quizzes/p1/media/cover_x.png");
});

/**
 * @param {import("playwright-core").Page} page
 * @param {string} grid
 */
const idsIn = (page, grid) =>
  page.$$eval(`${grid} .poster-card`, (cards) => cards.map((card) => /** @type {HTMLElement} */ (card).dataset.packId));

/**
 * Waits for a grid to list exactly these packs.
 * @param {import("playwright-core").Page} page
 * @param {string} grid
 * @param {string[]} ids
 */
async function expectGrid(page, grid, ids) {
  await page
    .waitForFunction(
      ([selector, wanted]) =>
        [...document.querySelectorAll(`${selector} .poster-card`)]
          .map((card) => /** @type {HTMLElement} */ (card).dataset.packId)
          .join() === wanted.join(),
      /** @type {const} */ ([grid, ids]),
      { timeout: 3000 },
    )
    .catch(() => {});
  assert.deepEqual(await idsIn(page, grid), ids, grid);
}

test("Home shows the favourites, or every pack while there are none", async (t) => {
  const page = await openPage(t);
  await page.evaluate(() =>
    window.quizStorage.saveQuiz("mine", /** @type {PackData} */ ({ name: "Mine", questions: [] })),
  );
  await page.evaluate(() => window.AppRouter.navigate("home"));
  const every = ["default", "music", "abc", "mine"];
  await expectGrid(page, "#featuredGridArea", every);

  await page.click('#featuredGridArea [data-pack-id="mine"] [title="Toggle Favorite"]');
  await expectGrid(page, "#featuredGridArea", ["mine"]);
  assert.equal(await page.textContent('#featuredGridArea [title="Toggle Favorite"]'), "★");
  await page.evaluate(() => window.AppRouter.navigate("library"));
  await page.click('#libraryGridArea [data-pack-id="music"] [title="Toggle Favorite"]');
  await page.evaluate(() => window.AppRouter.navigate("home"));
  await expectGrid(page, "#featuredGridArea", ["music", "mine"]);

  await page.click('#featuredGridArea [data-pack-id="music"] [title="Toggle Favorite"]');
  await page.click('#featuredGridArea [data-pack-id="mine"] [title="Toggle Favorite"]');
  await expectGrid(page, "#featuredGridArea", every);
});

test("a pack is deleted only after the dialog's yes, and every grid then lets it go", async (t) => {
  const page = await openPage(t);
  await page.evaluate(async () => {
    for (const id of ["one", "two"]) {
      await window.quizStorage.saveQuiz(id, /** @type {PackData} */ ({ name: `Pack <${id}>`, questions: [] }));
    }
    window.AppRouter.navigate("library");
  });
  await expectGrid(page, "#libraryGridArea", ["default", "music", "abc", "one", "two"]);

  await page.click('#libraryGridArea [data-pack-id="one"] [title="Delete Pack"]');
  assert.equal(await page.textContent("#deletePackName"), "Pack <one>");
  assert.equal(await page.evaluate(() => document.activeElement?.id), "deleteCancelBtn");
  await page.click("#deleteCancelBtn");
  assert.equal(await page.isHidden("#deleteModalOverlay"), true);
  await expectGrid(page, "#libraryGridArea", ["default", "music", "abc", "one", "two"]);

  await page.click('#libraryGridArea [data-pack-id="one"] [title="Delete Pack"]');
  await page.click("#deleteConfirmBtn");
  await expectGrid(page, "#libraryGridArea", ["default", "music", "abc", "two"]);
  await expectGrid(page, "#featuredGridArea", ["default", "music", "abc", "two"]);

  // From the Studio, all three grids are drawn again.
  await page.evaluate(() => window.AppRouter.navigate("studioLibrary"));
  await expectGrid(page, "#studioLibraryGridArea", ["two"]);
  await page.click('#studioLibraryGridArea [title="Delete Pack"]');
  await page.click("#deleteConfirmBtn");
  await page.waitForSelector("#studioLibraryGridArea .grid-message");
  assert.equal(
    await page.textContent("#studioLibraryGridArea"),
    "No editable quiz packs yet. Create a new pack or import one to get started.",
  );
  await expectGrid(page, "#libraryGridArea", ["default", "music", "abc"]);
  assert.deepEqual(await page.evaluate(async () => [...(await window.quizStorage.listQuizzes()).keys()]), [
    "default",
    "music",
    "abc",
  ]);
});

test("a card opens the setup screen with its pack; a Studio card of the user's own opens the editor", async (t) => {
  const page = await openPage(t);
  await page.evaluate(async () => {
    const questions = [1, 1, 2].map((round) => ({ round, type: "text", question: "Q", answer: "A", media: "" }));
    const pack = { name: "Quiz <Night>", description: "<b>d</b>", category: "Pub", theme: "disco", questions };
    await window.quizStorage.saveQuiz("night", /** @type {PackData} */ (pack));
    /** @type {string[]} */
    const opened = [];
    Object.assign(window, { opened, openCreatorEdit: (/** @type {string} */ id) => opened.push(`edit ${id}`) });
    Object.assign(window, { openCreatorCopy: (/** @type {string} */ id) => opened.push(`copy ${id}`) });
    window.AppRouter.navigate("library");
  });
  await page.click('#libraryGridArea [data-pack-id="night"] .poster-card-body');
  // The pack's theme is read from storage after the screen is shown.
  await page.waitForFunction(
    () =>
      document.querySelector("#setupQuizTitle")?.textContent === "Quiz <Night>" &&
      document.body.dataset.theme !== "kettlequarry-classic",
  );
  assert.deepEqual(
    await page.evaluate(() => ({
      screen: window.AppRouter.activeScreen,
      active: localStorage.getItem("triviaNight.activePackId"),
      topBar: document.querySelector("#currentQuizName")?.textContent,
      badges: [...document.querySelectorAll("#setupPackBadges > *")].map((badge) => badge.textContent?.trim()),
      source: document.querySelector("#questionSource")?.textContent,
      theme: document.body.dataset.theme,
    })),
    {
      ...{ screen: "setup", active: "night", topBar: "Quiz <Night>", theme: "disco" },
      badges: ["🌐 Pub", "📶 Easy", "👥 All Ages", "❓ 3 Qs"],
      source: "Quiz <Night> loaded — 3 questions across 2 rounds",
    },
  );

  await page.evaluate(() => window.AppRouter.navigate("studioLibrary"));
  await page.click('#studioLibraryGridArea [data-pack-id="night"] .poster-card-body');
  await page.click('#studioLibraryGridArea [data-pack-id="night"] [title="Copy / Duplicate Pack"]');
  assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).opened), ["edit night", "copy night"]);
  await page.click('#studioLibraryGridArea [data-pack-id="night"] [title="Play Quiz"]');
  await page.waitForFunction(() => window.AppRouter.activeScreen === "setup");
});

test("a description cut to two lines ends on a whole line, with nothing of the third below it", async (t) => {
  const page = await openPage(t);
  const descriptions = await page.$$eval("#featuredGridArea .poster-card-body p", (paragraphs) =>
    paragraphs.map((paragraph) => {
      const lineHeight = Number.parseFloat(getComputedStyle(paragraph).lineHeight);
      return {
        wholePixelLines: Number.isInteger(lineHeight),
        lines: paragraph.getBoundingClientRect().height / lineHeight,
        cut: paragraph.scrollHeight > paragraph.clientHeight,
      };
    }),
  );
  // The built-in showcase and pub packs have descriptions of three lines or more at this width.
  assert.deepEqual(descriptions.slice(0, 2), Array(2).fill({ wholePixelLines: true, lines: 2, cut: true }));
});
