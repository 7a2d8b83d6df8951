/**
 * The main page in the real window: it comes up on Home, a card opens the setup screen, the choices survive a restart,
 * the shell follows the desktop's light or dark preference while the quiz screens stay as they are, and no text takes
 * the colour of its ground. Its screenshots are the ones to look at before a release.
 */
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { launchApp, newProfile } from "../support/app.js";
import { desktopWithScheme, waitForWindow, xdotool } from "../support/desktop.js";

/** @typedef {import("../support/app.js").App} App */

/**
 * Waits until start-up has shown Home and nothing moves: no colour is fading, no picture is on its way.
 * @param {App} app
 */
function settle(app) {
  return app.run(async () => {
    const pause = (/** @type {number} */ ms) => new Promise((resolve) => setTimeout(resolve, ms));
    while (!document.body.dataset.activeScreen) await pause(20);
    for (let round = 0; round < 50; round++) {
      const fading = document.getAnimations().filter((animation) => animation instanceof CSSTransition);
      const loading = [...document.images].filter((image) => image.getClientRects().length > 0 && !image.complete);
      if (fading.length === 0 && loading.length === 0) break;
      await pause(50);
    }
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
}

/**
 * The window's picture once it has settled: the same twice in a row. The web view may draw a picture that arrived
 * since the last one only in the next, and may scale one roughly at first.
 * @param {App} app
 * @param {string} name
 */
async function picture(app, name) {
  await settle(app);
  let last = readFileSync(await app.screenshot(name));
  for (let attempt = 0; attempt < 6; attempt++) {
    await new Promise((resolve) => setTimeout(resolve, 250));
    const next = readFileSync(await app.screenshot(name));
    if (next.equals(last)) break;
    last = next;
  }
  return last;
}

/**
 * Every colour-bearing style of what the window shows, element by element: the same styles draw the same picture.
 * @returns {string[]}
 */
function shownStyles() {
  const properties = [
    ...["color", "background-color", "background-image", "border-top-color", "border-bottom-color", "box-shadow"],
    ...["text-shadow", "outline-color", "color-scheme", "accent-color", "caret-color", "fill", "stroke", "filter"],
  ];
  const shown = [document.documentElement, document.body, ...document.querySelectorAll("body *")].filter(
    (element) => element.getClientRects().length > 0 || element === document.documentElement,
  );
  return shown.map((element) => {
    const style = getComputedStyle(element);
    return `${element.tagName}#${element.id}.${element.className} ${properties.map((name) => style.getPropertyValue(name)).join("|")}`;
  });
}

/**
 * How many pixels of two pictures of the window differ by more than the renderer's own noise: it may smooth an edge a
 * shade differently from one drawing to the next, which is no difference to see.
 * @param {App} app
 * @param {Buffer} first
 * @param {Buffer} second
 */
function differingPixels(app, first, second) {
  return app.run(
    async (...pictures) => {
      const pixels = await Promise.all(
        pictures.map(async (base64) => {
          const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const context = /** @type {OffscreenCanvasRenderingContext2D} */ (canvas.getContext("2d"));
          context.drawImage(bitmap, 0, 0);
          return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        }),
      );
      const [one, other] = pixels;
      if (one.length !== other.length) return Number.POSITIVE_INFINITY;
      let differing = 0;
      for (let index = 0; index < one.length; index += 4) {
        for (let channel = 0; channel < 3; channel++) {
          if (Math.abs(one[index + channel] - other[index + channel]) > 24) {
            differing++;
            break;
          }
        }
      }
      return differing;
    },
    first.toString("base64"),
    second.toString("base64"),
  );
}

/**
 * The texts whose colour is too close to what lies behind them to read, fields included. Text on a picture or a
 * gradient is left to the eye.
 * @returns {string[]}
 */
function textsLostInTheirGround() {
  /** @typedef {{ r: number, g: number, b: number, a: number }} Colour */
  /** @returns {Colour} @param {string} text */
  const parse = (text) => {
    const [r = 0, g = 0, b = 0, a = 1] = (text.match(/[\d.]+/g) ?? []).map(Number);
    return text.startsWith("color(") ? { r: r * 255, g: g * 255, b: b * 255, a } : { r, g, b, a };
  };
  /** @returns {Colour} @param {Colour} top @param {Colour} bottom */
  const over = (top, bottom) => ({
    r: top.r * top.a + bottom.r * (1 - top.a),
    g: top.g * top.a + bottom.g * (1 - top.a),
    b: top.b * top.a + bottom.b * (1 - top.a),
    a: 1,
  });
  /** @param {Colour} colour */
  const luminance = ({ r, g, b }) => {
    const linear = [r, g, b].map((value) =>
      value / 255 <= 0.03928 ? value / 255 / 12.92 : ((value / 255 + 0.055) / 1.055) ** 2.4,
    );
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  };
  /** @param {Element} element */
  const groundOf = (element) => {
    /** @type {Colour[]} */
    const layers = [];
    for (let at = /** @type {Element | null} */ (element); at; at = at.parentElement) {
      const style = getComputedStyle(at);
      if (style.backgroundImage !== "none") return null;
      const colour = parse(style.backgroundColor);
      if (colour.a > 0) layers.push(colour);
      if (colour.a >= 0.999) break;
    }
    return layers.reduceRight((below, layer) => over(layer, below), { r: 255, g: 255, b: 255, a: 1 });
  };
  const fields = "input:not([type=radio], [type=checkbox], [type=file], [type=range]), select, textarea";
  // A colour emoji is drawn in its own colours, whatever the text's.
  const inColour = /\p{Emoji_Presentation}|\p{Extended_Pictographic}\uFE0F/gu;
  const lost = [];
  for (const element of document.querySelectorAll("body *")) {
    if (!(element instanceof HTMLElement) || element.getClientRects().length === 0) continue;
    const style = getComputedStyle(element);
    if (style.visibility === "hidden") continue;
    const field = element.matches(fields) ? /** @type {HTMLInputElement} */ (element) : null;
    const text = field
      ? field.value || field.placeholder
      : [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent?.trim())
        ? element.textContent
        : "";
    const ground = text?.replace(inColour, "").trim() ? groundOf(element) : null;
    if (!ground) continue;
    const [lighter, darker] = [luminance(over(parse(style.color), ground)), luminance(ground)].sort((x, y) => y - x);
    const ratio = (lighter + 0.05) / (darker + 0.05);
    if (ratio < 1.6)
      lost.push(
        `${element.tagName} #${element.id} .${element.className} "${text?.trim().slice(0, 40)}" ${ratio.toFixed(2)}`,
      );
  }
  return lost;
}

/** What to show, and how, for each picture of the tour. */
const SHELL_VIEWS = {
  home: () => window.AppRouter.navigate("home"),
  library: () => window.AppRouter.navigate("library"),
  studio: () => window.AppRouter.navigate("studioLibrary"),
  settings: () => window.AppRouter.navigate("settings"),
  help: () => window.AppRouter.navigate("help"),
  about: () => window.loadDiagnosticsInfo(),
  delete: () => {
    window.AppRouter.navigate("library");
    /** @type {HTMLElement} */ (document.querySelector('[data-pack-id="friday"] [title="Delete Pack"]')).click();
  },
  confirm: () => {
    window.showKettleQuarryConfirm({ title: "Unsaved quiz changes", message: "You have unsaved quiz changes." });
  },
  duplicate: () => {
    /** @type {HTMLElement} */ (document.querySelector("#duplicatePackName")).textContent = "Friday <Pub> Night";
    /** @type {HTMLElement} */ (document.querySelector("#duplicateModalOverlay")).hidden = false;
  },
  "help-dialog": async () => {
    window.AppRouter.navigate("setup");
    /** @type {HTMLElement} */ (document.querySelector("#helpButton")).click();
    await new Promise((resolve) => setTimeout(resolve, 400));
  },
  toast: () => {
    window.AppRouter.navigate("home");
    window.showToast('✅ "Friday <Pub> Night" is ready to play');
  },
  editor: () => window.openCreatorEdit("friday"),
};

/** Closes whatever a view of the tour opened. */
function closeDialogs() {
  for (const button of ["#closeAboutBtn", "#deleteCancelBtn", "#confirmationModalCancelBtn", "#closeHelpModal"]) {
    const element = /** @type {HTMLElement} */ (document.querySelector(button));
    if (element.closest("[hidden]") === null) element.click();
  }
  /** @type {HTMLElement} */ (document.querySelector("#duplicateModalOverlay")).hidden = true;
  document.querySelector("#toast")?.classList.remove("visible");
}

/** @param {App} app */
async function storeSamplePacks(app) {
  await app.run(async () => {
    const questions = [1, 1, 2, 3].map((round, index) => ({
      ...{ round, type: "text", category: "Pub", question: `Question ${index + 1}?`, answer: "An answer", media: "" },
    }));
    const pack = (/** @type {object} */ fields) => /** @type {PackData} */ ({ questions, ...fields });
    await window.quizStorage.saveQuiz(
      "friday",
      pack({ name: "Friday <Pub> Night", category: "Pub", difficulty: "Hard" }),
    );
    await window.quizStorage.saveQuiz("odd", pack({ name: "Odds & Ends", description: '"Quoted" <i>markup</i>' }));
    await window.quizStorage.saveQuiz("geo", pack({ name: "World Geography", category: "Geography" }));
    await window.quizStorage.markOfficialPack("geo", "1.2.0");
  });
}

test("Home comes up alone, a card opens the setup screen with its pack, and a restart keeps the choices", async (t) => {
  const profile = newProfile();
  const app = await launchApp(t, { profile });
  await settle(app);
  assert.deepEqual(
    await app.run(() => [...document.querySelectorAll("main > section:not([hidden])")].map((section) => section.id)),
    ["homeScreen"],
  );
  await storeSamplePacks(app);
  await app.run(() => window.AppRouter.navigate("library"));
  await settle(app);

  await app.click('#libraryGridArea [data-pack-id="abc"] .poster-card-body');
  await app.run(async () => {
    while (document.querySelector("#setupQuizTitle")?.textContent !== "Family Fun")
      await new Promise((r) => setTimeout(r, 20));
  });
  assert.deepEqual(await app.run(() => [window.AppRouter.activeScreen, document.body.dataset.theme]), [
    "setup",
    "neon-stage",
  ]);

  // A favourite, a deletion on disk through the dialog, and light chosen in Settings.
  await app.run(() => window.AppRouter.navigate("library"));
  await settle(app);
  await app.click('#libraryGridArea [data-pack-id="odd"] [title="Toggle Favorite"]');
  await app.run(async () => {
    const star = () => document.querySelector('#libraryGridArea [data-pack-id="odd"] [title="Toggle Favorite"]');
    while (star()?.textContent !== "★") await new Promise((r) => setTimeout(r, 20));
  });
  await app.click('#libraryGridArea [data-pack-id="friday"] [title="Delete Pack"]');
  await app.click("#deleteConfirmBtn");
  const packFolder = path.join(app.dataFolder, "quizzes", "friday");
  await app.run(async () => {
    while (document.querySelector('#libraryGridArea [data-pack-id="friday"]'))
      await new Promise((r) => setTimeout(r, 20));
  });
  assert.equal(existsSync(packFolder), false);
  await app.run(() => {
    window.AppRouter.navigate("settings");
    const list = /** @type {HTMLSelectElement} */ (document.querySelector("#settingsAppearanceSelect"));
    list.value = "light";
    list.dispatchEvent(new Event("change"));
  });
  await app.close();

  const again = await launchApp(t, { profile });
  await settle(again);
  assert.deepEqual(
    await again.run(() => ({
      appearance: document.documentElement.dataset.appearance,
      home: [...document.querySelectorAll("#featuredGridArea .poster-card")].map(
        (card) => /** @type {HTMLElement} */ (card).dataset.packId,
      ),
      quiz: document.querySelector("#currentQuizName")?.textContent,
      library: [...document.querySelectorAll("#libraryGridArea .poster-card")]
        .map((card) => /** @type {HTMLElement} */ (card).dataset.packId)
        .sort(),
    })),
    { appearance: "light", home: ["odd"], quiz: "Family Fun", library: ["abc", "default", "geo", "music", "odd"] },
  );
});

/**
 * How Home's texts and each root font list lay out here: widths and heights in pixels.
 * @param {App} app
 */
function typeOnHome(app) {
  return app.ask(() => {
    const lists = ["--font-system", "--font-controls", "--font-shell", "--font-code", "--kq-interface-font"];
    const probes = lists.map((name) => {
      const probe = document.createElement("span");
      probe.style.cssText = `position: absolute; white-space: nowrap; font: 700 23px var(${name})`;
      probe.textContent = "Round 3 — Quizzly Bears ⏸ ▶ 0123";
      document.body.append(probe);
      const { width, height } = probe.getBoundingClientRect();
      probe.remove();
      return `${name} ${width}×${height}`;
    });
    const texts = [...document.querySelectorAll("#homeScreen h1, #homeScreen h2, #homeScreen p, .sidebar a")]
      .filter((element) => element.getClientRects().length > 0)
      .map((element) => {
        const range = document.createRange();
        range.selectNodeContents(element);
        const { width, height } = range.getBoundingClientRect();
        return `${element.textContent?.trim()} ${width}×${height}`;
      });
    return [...probes, ...texts];
  });
}

test("the second start sets font lists without the names this machine lacks, and the type stays the same", async (t) => {
  const profile = newProfile();
  const first = await launchApp(t, { profile });
  await settle(first);
  const before = await typeOnHome(first);
  const stored = JSON.parse(await first.until(() => localStorage.getItem("kq.fontLists") ?? ""));
  const shell = stored["--font-shell"];
  // No machine but Apple's has a font named -apple-system or BlinkMacSystemFont.
  assert.ok(shell.list.startsWith("-apple-system, BlinkMacSystemFont, "), shell.list);
  assert.ok(shell.list.endsWith(shell.installed) && shell.installed.length < shell.list.length - 30, shell.installed);
  await first.close();

  const again = await launchApp(t, { profile });
  await settle(again);
  const set = await again.ask(() => document.documentElement.style.getPropertyValue("--font-shell"));
  assert.equal(set, shell.installed);
  assert.deepEqual(await typeOnHome(again), before);
});

test("a library file that is corrupt, or holds garbage, leaves a working Home", async (t) => {
  /** @type {[string, string[]][]} A registry's entry is a pack, even when its folder is gone. */
  const cases = [
    ["{ not json", []],
    ["[]", []],
    ['{"x": 5, "y": null}', []],
    ['{"__proto__": {"name": "P"}}', ["__proto__"]],
    ["\u0000\u00ff", []],
  ];
  for (const [content, listed] of cases) {
    const profile = newProfile();
    const dataFolder = path.join(profile.env.XDG_DATA_HOME, "example.kettlequarry.trivia");
    mkdirSync(path.join(dataFolder, "quizzes"), { recursive: true });
    writeFileSync(path.join(dataFolder, "library.json"), content);
    const app = await launchApp(t, { profile });
    await settle(app);
    const home = await app.run(async () => {
      while (!document.querySelector("#featuredGridArea > *")) await new Promise((r) => setTimeout(r, 20));
      return {
        banner: document.querySelector(".initialization-error")?.textContent ?? null,
        sections: [...document.querySelectorAll("main > section:not([hidden])")].map((section) => section.id),
        cards: [...document.querySelectorAll("#featuredGridArea .poster-card")].map(
          (card) => /** @type {HTMLElement} */ (card).dataset.packId,
        ),
      };
    });
    assert.deepEqual(
      home,
      { banner: null, sections: ["homeScreen"], cards: ["default", "music", "abc", ...listed] },
      content,
    );
    await app.close();
  }
});

test("System Default follows the desktop as it changes, and the quiz screens look the same either way", async (t) => {
  const desktop = await desktopWithScheme(t, "dark");
  const profile = newProfile();
  profile.env.DBUS_SESSION_BUS_ADDRESS = desktop.address;
  const app = await launchApp(t, { profile });
  await settle(app);
  await app.run(() => window.loadQuizPackById("music"));

  /** @type {Record<string, Buffer[]>} */
  const pictures = {};
  /** @type {Record<string, string[][]>} */
  const styles = {};
  for (const scheme of /** @type {const} */ (["dark", "light"])) {
    desktop.switchTo(scheme);
    const appearance = await app.run(async (wanted) => {
      for (let waited = 0; document.documentElement.dataset.appearance !== wanted && waited < 5000; waited += 50)
        await new Promise((resolve) => setTimeout(resolve, 50));
      return document.documentElement.dataset.appearance;
    }, scheme);
    assert.equal(appearance, scheme);
    for (const screenName of ["home", "setup", "welcome", "question", "break", "answers"]) {
      await app.run((name) => window.AppRouter.navigate(name), screenName);
      pictures[screenName] = [
        ...(pictures[screenName] ?? []),
        await picture(app, `main-page-system-${scheme}-${screenName}`),
      ];
      styles[screenName] = [...(styles[screenName] ?? []), await app.run(shownStyles)];
    }
    await app.run(() => window.AppRouter.navigate("setup"));
  }
  const [darkHome, lightHome] = pictures.home;
  assert.ok((await differingPixels(app, darkHome, lightHome)) > 100_000, "the shell turned light");
  for (const screenName of ["setup", "welcome", "question", "break", "answers"]) {
    const [darkStyles, lightStyles] = styles[screenName];
    assert.deepEqual(lightStyles, darkStyles, screenName);
    // The renderer smooths a curve a shade differently from one drawing to the next; a leak would show far wider.
    const [dark, light] = pictures[screenName];
    assert.ok((await differingPixels(app, dark, light)) < 400, `${screenName} looks different in dark and light`);
  }
});

test("no text takes the colour of its ground, in either appearance, any theme, or a narrow window", async (t) => {
  // The desktop prefers dark, so that the web view draws its own fields dark unless the page says otherwise.
  const desktop = await desktopWithScheme(t, "dark");
  const profile = newProfile();
  profile.env.DBUS_SESSION_BUS_ADDRESS = desktop.address;
  const app = await launchApp(t, { profile });
  await settle(app);
  await storeSamplePacks(app);
  await waitForWindow("KettleQuarry Trivia Host");
  // The newest of the windows so named: one of an earlier test may still be closing.
  const windowId =
    (await xdotool("search", "--onlyvisible", "--name", "KettleQuarry Trivia Host")).split("\n").at(-1) ?? "";

  /** @type {string[]} */
  const lost = [];
  const look = async (/** @type {string} */ name) => {
    await picture(app, name);
    /** @type {string[]} */
    const found = await app.run(textsLostInTheirGround);
    lost.push(...found.map((text) => `${name}: ${text}`));
  };
  for (const width of [1280, 800]) {
    if (width !== 1280) {
      const height = (await xdotool("getwindowgeometry", "--shell", windowId)).match(/HEIGHT=(\d+)/)?.[1] ?? "825";
      await xdotool("windowsize", windowId, String(width), height);
      const reached = await app.run(async (wanted) => {
        for (let waited = 0; innerWidth !== wanted && waited < 5000; waited += 50)
          await new Promise((resolve) => setTimeout(resolve, 50));
        return innerWidth;
      }, width);
      assert.equal(reached, width, "the window took its narrow width");
    }
    for (const appearance of ["light", "dark"]) {
      await app.run((mode) => window.AppearanceService.setAppearance(mode), appearance);
      for (const [name, show] of Object.entries(SHELL_VIEWS)) {
        await app.run(show);
        await look(`main-page-${width}-${appearance}-${name}`);
        await app.run(closeDialogs);
      }
    }
    for (const theme of ["kettlequarry-classic", "classroom", "kids-party", "neon-stage", "disco", "corporate"]) {
      for (const screenName of ["setup", "welcome", "question"]) {
        await app.run(
          (name, chosen) => {
            window.AppRouter.navigate(name);
            const list = /** @type {HTMLSelectElement} */ (document.querySelector("#themeSelect"));
            list.value = chosen;
            list.dispatchEvent(new Event("change"));
          },
          screenName,
          theme,
        );
        await look(`main-page-${width}-${theme}-${screenName}`);
      }
      // Beside the brand and the buttons of a narrow bar the quiz's name would be cut to a few letters.
      const nameIsWhole = await app.run(() => {
        const line = /** @type {HTMLElement} */ (document.querySelector("#topbarCurrentQuizContainer"));
        return line.scrollHeight <= line.clientHeight + 1 && line.getClientRects().length === 1;
      });
      assert.ok(nameIsWhole, `the top bar cuts the quiz's name at ${width} px in ${theme}`);
    }
    await app.run(() => window.AppRouter.navigate("setup"));
  }
  assert.deepEqual(lost, []);
});
