/** The native shell as the page meets it, in the real window: commands, files, dialogs, drops, windows, printing. */
import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  symlinkSync,
  writeFileSync,
} from "node:fs";
import { createServer } from "node:https";
import path from "node:path";
import { test } from "node:test";
import { launchApp, newProfile, pause, SHIPPED_EXECUTABLE, TEST_EXECUTABLE } from "../support/app.js";
import {
  chooseInFileDialog,
  desktopWithScheme,
  dismissDialog,
  dragFiles,
  pressKeysInWindow,
  saveInFileDialog,
  waitForWindow,
  xdotool,
} from "../support/desktop.js";
import { makeCertificate } from "../support/tls.js";

const IN_DATA = { baseDir: "appLocalData" };

test("the program's commands answer, and refuse what they must", async (t) => {
  const app = await launchApp(t);
  const invoke = (/** @type {string} */ name, /** @type {object} */ args) =>
    app.settle((n, a) => window.NativeBridge?.invoke(n, a), name, args);

  const [keys, diagnostics] = await app.run(async () => {
    const answer = await window.NativeBridge?.invoke("get_diagnostics");
    return [Object.keys(answer ?? {}), answer];
  });
  assert.deepEqual(keys, ["appLocalData", "arch", "platform", "version"]);
  assert.equal(diagnostics.platform, "linux");
  assert.equal(diagnostics.version, "1.0.4");
  assert.equal(diagnostics.appLocalData, app.dataFolder);
  assert.deepEqual(await invoke("get_app_local_data_dir", {}), { value: app.dataFolder });

  const refusals = [
    ["Get_diagnostics", {}, "Command Get_diagnostics not found"],
    ["get_cli_args", {}, "Command get_cli_args not found"],
    ["open_kettlequarry_url", {}, "Command open_kettlequarry_url needs the argument url."],
    ["open_kettlequarry_url", { url: 5 }, "must be text, not a number"],
    ["open_kettlequarry_url", { url: "http://kettlequarry.example/" }, "Only secure KettleQuarry links can be opened."],
    ["open_kettlequarry_url", { url: "https://kettlequarry.example.evil/" }, "Only secure KettleQuarry links"],
    ["open_kettlequarry_url", { url: "https://evil.example\\@kettlequarry.example/" }, "Only secure KettleQuarry"],
    ["print_pdf", {}, "Print preview window not found"],
  ];
  for (const [name, args, sentence] of refusals) {
    const outcome = await invoke(/** @type {string} */ (name), /** @type {object} */ (args));
    assert.ok(
      "failure" in outcome && outcome.failure.includes(/** @type {string} */ (sentence)),
      `${name}: ${JSON.stringify(outcome)}`,
    );
  }
  assert.deepEqual(await invoke("close_print_window", {}), { value: null });
  assert.deepEqual(await invoke("open_kettlequarry_url", { url: "HTTPS://Get.KettleQuarry.Example/x?y=1" }), {
    value: null,
  });
  assert.deepEqual(app.openedAddresses(), ["HTTPS://Get.KettleQuarry.Example/x?y=1"]);
  assert.deepEqual(await invoke("get_opened_urls", {}), { value: [] });
});

test("50 MiB go to disk and come back whole", async (t) => {
  const app = await launchApp(t);
  // The library's folder is there once storage has opened, which start-up does in its own time.
  await app.run(() => window.quizStorage.listQuizzes());
  const report = await app.run(async (options) => {
    const bytes = new Uint8Array(50 * 1024 * 1024);
    for (let index = 0; index < bytes.length; index += 997) bytes[index] = index % 251;
    const started = performance.now();
    await window.NativeBridge?.fs.writeFile("quizzes/big.bin", bytes, options);
    const back = await window.NativeBridge?.fs.readFile("quizzes/big.bin", options);
    const seconds = (performance.now() - started) / 1000;
    const same = back?.length === bytes.length && back.every((value, index) => value === bytes[index]);
    return { seconds, same };
  }, IN_DATA);
  assert.ok(report.same);
  t.diagnostic(`written and read back in ${report.seconds.toFixed(2)} s`);
});

test("a file outside the scope is refused until the user picks it in the real dialog", async (t) => {
  const profile = newProfile();
  const outside = path.join(profile.home, "Quiz Night #1.csv");
  writeFileSync(outside, "round,type,question,answer,media\n");
  const sibling = `${path.join(profile.env.XDG_DATA_HOME, "example.kettlequarry.trivia")}-webview`;
  const app = await launchApp(t, { profile });
  mkdirSync(path.join(app.dataFolder, "quizzes"), { recursive: true });
  symlinkSync(profile.home, path.join(app.dataFolder, "quizzes", "way-out"));

  const read = (/** @type {string} */ file, /** @type {object} */ options = {}) =>
    app.settle((f, o) => window.NativeBridge?.fs.readTextFile(f, o), file, options);
  /** @type {[string, object][]} */
  const refused = [
    [outside, {}],
    ["../Quiz Night #1.csv", IN_DATA],
    ["quizzes/way-out/Quiz Night #1.csv", IN_DATA],
    [`${sibling}/anything`, {}],
    ["quizzes\u0000/x", IN_DATA],
  ];
  for (const [file, options] of refused) {
    const outcome = await read(file, options);
    assert.ok("failure" in outcome && /not allowed|NUL/.test(outcome.failure), `${file}: ${JSON.stringify(outcome)}`);
  }
  const unreachable = await app.run(
    (file) =>
      fetch(window.NativeBridge?.pathToUrl(file) ?? "").then(
        (r) => r.ok,
        () => false,
      ),
    outside,
  );
  assert.equal(unreachable, false);

  await app.run(() => {
    /** @type {any} */ (window).picked = window.NativeBridge?.dialog.open({ title: "Pick a quiz" });
  });
  await chooseInFileDialog("^Pick a quiz$", outside);
  assert.equal(await app.run(() => /** @type {any} */ (window).picked), outside);
  assert.deepEqual(await read(outside), { value: "round,type,question,answer,media\n" });
  assert.equal(
    await app.run((file) => fetch(window.NativeBridge?.pathToUrl(file) ?? "").then((r) => r.text()), outside),
    "round,type,question,answer,media\n",
  );
});

const DIALOG_TITLES = { save: "Save the quiz", open: "Open a quiz", message: "Scores" };

/**
 * Opens the page's dialogs one after another and answers each as a user would: with keys that close it, or by
 * choosing a file in it. Every dialog must wait for its user, however the ones before it were closed.
 * @param {import("../support/app.js").App} app
 * @param {[keyof DIALOG_TITLES, string | { file: string }][]} steps keys such as "Escape", or the file to choose
 */
async function answerDialogs(app, steps) {
  /** @type {string[]} */
  const done = [];
  for (const [kind, how] of steps) {
    const title = DIALOG_TITLES[kind];
    await app.run(
      (kind, title) => {
        const page = /** @type {any} */ (window);
        page.answer = undefined;
        const dialog = /** @type {any} */ (window.NativeBridge).dialog;
        const asked =
          kind === "message"
            ? dialog.message("Round one is over.", { title })
            : dialog[kind]({ title, defaultPath: "Quiz Night.kqquiz" });
        asked.then(
          (/** @type {unknown} */ value) => {
            page.answer = { value };
          },
          (/** @type {unknown} */ failure) => {
            page.answer = { failure: String(failure) };
          },
        );
      },
      kind,
      title,
    );
    // Beyond the keyboard's repeat delay: a key left held down would have closed the dialog by now.
    await xdotool("windowfocus", "--sync", await waitForWindow(`^${title}$`));
    await pause(1000);
    const waiting = await app.run(() => /** @type {any} */ (window).answer === undefined);
    assert.ok(waiting, `${title} closed by itself after ${done.join(", ")}`);

    if (typeof how === "string") await dismissDialog(`^${title}$`, how);
    else if (kind === "save") await saveInFileDialog(`^${title}$`, how.file);
    else await chooseInFileDialog(`^${title}$`, how.file);
    const expected = typeof how === "string" ? null : how.file;
    assert.deepEqual(await app.until(() => /** @type {any} */ (window).answer), { value: expected }, `${how}`);
    done.push(`${typeof how === "string" ? how : "a choice"} in ${title}`);
  }
}

/**
 * Launches the application and answers its dialogs in turn; the choices save `Quiz Night.kqquiz` and open an existing
 * `Last Week.kqquiz`, both in the launch's home folder.
 * @param {import("node:test").TestContext} t
 * @param {(saved: string, existing: string) => Parameters<typeof answerDialogs>[1]} stepsFor
 */
async function answerDialogsInNewLaunch(t, stepsFor) {
  const profile = newProfile();
  const app = await launchApp(t, { profile });
  const [saved, existing] = ["Quiz Night.kqquiz", "Last Week.kqquiz"].map((name) => path.join(profile.home, name));
  writeFileSync(existing, "a pack");
  await answerDialogs(app, stepsFor(saved, existing));
}

test("every dialog waits for its user however the ones before it were closed, and then still saves and opens", async (t) => {
  await answerDialogsInNewLaunch(t, (saved, existing) => [
    ["save", "Escape"],
    ["save", "Escape"],
    ["save", "Escape"],
    ["save", { file: saved }],
    ["open", "Escape"],
    ["open", "alt+c"],
    ["message", "Escape"],
    ["save", "alt+c"],
    ["message", "Return"],
    ["open", "Escape"],
    ["open", { file: existing }],
  ]);
});

test("a dialog closed by its window's close button leaves the next one working", async (t) => {
  // A window manager draws the close button and sends the window the request to close; Alt+F4 sends the same.
  const manager = spawn("openbox", ["--sm-disable"], { stdio: "ignore" });
  t.after(() => manager.kill());
  await answerDialogsInNewLaunch(t, (saved, existing) => [
    ["save", "alt+F4"],
    ["save", "Escape"],
    ["save", "alt+F4"],
    ["save", { file: saved }],
    ["open", "alt+F4"],
    ["message", "alt+F4"],
    ["open", { file: existing }],
  ]);
});

test("files dragged onto the window reach the page, readable, and other drags stay the page's own", async (t) => {
  const profile = newProfile();
  const files = ["first pack.kqquiz", "second.csv"].map((name) => path.join(profile.home, name));
  for (const file of files) writeFileSync(file, `content of ${path.basename(file)}`);
  const app = await launchApp(t, { profile });
  await app.run(async () => {
    /** @type {any} */ (window).drops = [];
    for (const name of ["file-drop", "file-drag-enter", "file-drag-leave"])
      await window.NativeBridge?.events.listen(/** @type {any} */ (name), (payload) =>
        /** @type {any} */ (window).drops.push({ name, payload }),
      );
  });

  assert.match(await app.failureOf((file) => window.NativeBridge?.fs.readTextFile(file), files[1]), /not allowed/);
  await dragFiles(files, { x: 640, y: 400 }, { drop: false });
  await dragFiles(files, { x: 640, y: 400 });
  const drops = await app.run(async () => {
    while (
      !(/** @type {any} */ (window).drops.some((/** @type {{ name: string }} */ { name }) => name === "file-drop"))
    )
      await new Promise((r) => setTimeout(r, 50));
    return /** @type {any} */ (window).drops;
  });
  assert.deepEqual(
    drops.map((/** @type {{ name: string }} */ { name }) => name),
    ["file-drag-enter", "file-drag-leave", "file-drag-enter", "file-drop"],
  );
  assert.deepEqual(drops.at(-1).payload, { paths: files });
  assert.equal(await app.run((file) => window.NativeBridge?.fs.readTextFile(file), files[1]), "content of second.csv");
});

test("a file opened by a second launch reaches the running page once, readable", async (t) => {
  const profile = newProfile();
  const file = path.join(profile.home, "Quiz Night.kqquiz");
  writeFileSync(file, "package");
  const app = await launchApp(t, { profile });
  await app.run(async () => {
    /** @type {any} */ (window).opened = [];
    await window.NativeBridge?.events.listen("open-file-deep-link", (urls) =>
      /** @type {any} */ (window).opened.push(urls),
    );
    await window.NativeBridge?.invoke("get_opened_urls");
  });
  assert.match(await app.failureOf((f) => window.NativeBridge?.fs.readTextFile(f), file), /not allowed/);
  await app.launchAgain(file);
  const opened = await app.run(async () => {
    while (/** @type {any} */ (window).opened.length === 0) await new Promise((r) => setTimeout(r, 50));
    return /** @type {any} */ (window).opened;
  });
  assert.deepEqual(opened, [[`file://${path.dirname(file)}/Quiz%20Night.kqquiz`]]);
  assert.equal(await app.run((f) => window.NativeBridge?.fs.readTextFile(f), file), "package");
  assert.deepEqual(await app.run(() => window.NativeBridge?.invoke("get_opened_urls")), [opened[0][0]]);
});

test("a second window is created, printed to PDF and closed", async (t) => {
  const app = await launchApp(t);
  const windows = () => app.run(() => window.NativeBridge?.windows.list());
  const sheet = {
    label: "print-preview",
    url: "assets/printable_answer_sheet.html?quiz=Pub%20Night&rounds=10,12",
    title: "KettleQuarry Print Sheets",
    width: 1000,
    height: 800,
    resizable: true,
  };
  await app.run((options) => window.NativeBridge?.windows.create(options), sheet);
  assert.deepEqual(await windows(), ["main", "print-preview"]);
  assert.match(await app.failureOf((options) => window.NativeBridge?.windows.create(options), sheet), /already exists/);
  assert.match(
    await app.failureOf(
      (options) => window.NativeBridge?.windows.create({ ...options, label: "elsewhere", url: "https://example.org/" }),
      sheet,
    ),
    /only the application's own pages/,
  );
  await app.run(() => window.NativeBridge?.windows.setFocus("print-preview"));

  await new Promise((resolve) => setTimeout(resolve, 1500));
  await app.run(() => window.NativeBridge?.invoke("print_pdf"));
  const printed = path.join(app.profile.env.KQ_TEST_PRINT_FOLDER, "print-1.pdf");
  for (let waited = 0; !existsSync(printed) && waited < 15_000; waited += 100)
    await new Promise((resolve) => setTimeout(resolve, 100));
  const info = execFileSync("pdfinfo", [printed], { encoding: "utf8" });
  assert.match(info, /Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)/);
  assert.ok(Number(info.match(/Pages:\s+(\d+)/)?.[1]) >= 1);

  await app.run(() => window.NativeBridge?.invoke("close_print_window"));
  for (let waited = 0; (await windows()).length > 1 && waited < 5000; waited += 100)
    await new Promise((resolve) => setTimeout(resolve, 100));
  assert.deepEqual(await windows(), ["main"]);
  assert.deepEqual(readdirSync(app.profile.env.KQ_TEST_PRINT_FOLDER), ["print-1.pdf"]);
});

test("the page can't reach past its rules, and no call ends the process", async (t) => {
  const app = await launchApp(t);
  const refusals = await app.run(async () => {
    const bridge = /** @type {NativeBridge} */ (window.NativeBridge);
    const post = (/** @type {string} */ route, /** @type {BodyInit} */ body) =>
      fetch(`${location.origin}/.bridge/${route}`, { method: "POST", body }).then((r) => r.text());
    return [
      await post("service/window/close", "{}"),
      await post("service/dialog/confirm", "{}"),
      await post("service/window/title", "{}"),
      await post("command/get_diagnostics", "[1, 2]"),
      await post("command/get_diagnostics", "{not json"),
      await post(`command/${"x".repeat(1_000_000)}`, "{}").then((text) => text.length),
      await post("command/get%00diagnostics", "{}"),
      await post("nowhere", "{}"),
      await bridge.invoke("\u{1F600}\u0000").catch(String),
      typeof window.confirm("Leave?"),
    ];
  });
  assert.deepEqual(refusals, [
    "window.close is not allowed.",
    "dialog.confirm is not allowed.",
    "window.title is not available in this application.",
    "The call's arguments must be one JSON object.",
    "The call's arguments are not JSON.",
    "Command ".length + 1_000_000 + " not found".length,
    "Command get\u0000diagnostics not found",
    "The bridge has no route nowhere.",
    "Command \u{1F600}\u0000 not found",
    "object",
  ]);

  // Remote pages and files from a pack folder never replace the application's page.
  mkdirSync(path.join(app.dataFolder, "quizzes", "p", "media"), { recursive: true });
  const trap = path.join(app.dataFolder, "quizzes", "p", "media", "trap.html");
  writeFileSync(trap, "<script>document.title = 'trapped'</script>");
  for (const address of ["https://example.org/", `asset://localhost/${encodeURIComponent(trap)}`]) {
    await app.run((to) => {
      location.href = to;
    }, address);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await app.run(() => location.href), "app://localhost/kettle-quarry-trivia.html");
  }

  // A window that closes while its call is still open takes nothing down with it.
  await app.run(() =>
    window.NativeBridge?.windows.create({
      label: "print-preview",
      url: "assets/printable_answer_sheet.html?quiz=x&rounds=1",
      title: "Sheets",
      width: 400,
      height: 300,
      resizable: true,
    }),
  );
  await app.run(() => window.NativeBridge?.invoke("close_print_window"));
  assert.equal((await app.run(() => window.NativeBridge?.invoke("get_diagnostics")))?.platform, "linux");
});

test("the key-value store and the browser database outlive a restart", async (t) => {
  const profile = newProfile();
  const first = await launchApp(t, { profile });
  await first.run(async () => {
    localStorage.setItem("triviaNight.teams", JSON.stringify(["Quizzly Bears"]));
    await new Promise((resolve, reject) => {
      const opening = indexedDB.open("restart-check", 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore("kept");
      opening.onsuccess = () => {
        const writing = opening.result.transaction("kept", "readwrite");
        writing.objectStore("kept").put("still here", "answer");
        writing.oncomplete = () => resolve(undefined);
        writing.onerror = reject;
      };
    });
  });
  await first.close();

  const second = await launchApp(t, { profile });
  const kept = await second.run(
    () =>
      new Promise((resolve) => {
        const opening = indexedDB.open("restart-check", 1);
        opening.onsuccess = () => {
          const reading = opening.result.transaction("kept").objectStore("kept").get("answer");
          reading.onsuccess = () => resolve([localStorage.getItem("triviaNight.teams"), reading.result]);
        };
      }),
  );
  assert.deepEqual(kept, ['["Quizzly Bears"]', "still here"]);
});

test("a file that starts the application reaches the page once, and it starts without a session bus", async (t) => {
  const profile = newProfile();
  const file = path.join(profile.home, "Cold Start.csv");
  writeFileSync(file, "round,type,question,answer,media\n1,text,What is the capital of France?,Paris,\n");
  const app = await launchApp(t, { profile, args: [file] });
  // The page takes the file at start and imports it; the store is empty behind it.
  const stored = await app.run(async () => {
    const custom = async () =>
      [...(await window.quizStorage.listQuizzes()).values()].filter((pack) => pack.source !== "bundled");
    for (let waited = 0; (await custom()).length === 0 && waited < 10_000; waited += 100)
      await new Promise((resolve) => setTimeout(resolve, 100));
    await new Promise((resolve) => setTimeout(resolve, 500));
    return [(await custom()).length, await window.NativeBridge?.invoke("get_opened_urls")];
  });
  assert.deepEqual(stored, [1, []]);

  const alone = newProfile();
  alone.env.DBUS_SESSION_BUS_ADDRESS = `unix:path=${path.join(alone.home, "no-bus")}`;
  const busless = await launchApp(t, { profile: alone });
  assert.equal(await busless.run(() => document.querySelector("#homeScreen")?.checkVisibility()), true);
});

test("alert() shows a native box at once, links that open a tab go to the system, and clips play unprompted", async (t) => {
  const app = await launchApp(t);
  // The call comes back while the box is still open: nothing waits for the host to close it.
  assert.equal(
    await app.run(() => {
      window.alert("Scores saved");
      return "returned";
    }),
    "returned",
  );
  const box = await waitForWindow("^KettleQuarry Trivia$");
  await pressKeysInWindow(box, "Return");

  await app.run(() => {
    for (const address of ["https://kettlequarry.example/help", "mailto:host@kettlequarry.example", "javascript:1"]) {
      const link = document.body.appendChild(document.createElement("a"));
      link.href = address;
      link.target = "_blank";
      link.textContent = address;
      link.className = "outside-link";
      link.style.cssText = "position:fixed;z-index:99999;left:10px;display:block";
      link.style.top = `${10 + 30 * document.querySelectorAll(".outside-link").length}px`;
    }
  });
  for (const index of [1, 2, 3]) await app.click(`.outside-link:nth-of-type(${index})`).catch(() => {});
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.deepEqual(app.openedAddresses(), ["https://kettlequarry.example/help", "mailto:host@kettlequarry.example"]);
  assert.equal(await app.run(() => location.href), "app://localhost/kettle-quarry-trivia.html");

  // An address of any length is answered, clicked or posted to the service, and the program goes on.
  await app.run(() => {
    const link = document.body.appendChild(document.createElement("a"));
    link.href = `https://kettlequarry.example/${"a".repeat(100_000)}`;
    link.target = "_blank";
    link.textContent = "a long address";
    link.className = "long-link";
    link.style.cssText = "position:fixed;z-index:99999;left:10px;top:200px;display:block";
  });
  await app.click(".long-link");
  const posted = await app.run(async () => {
    const post = (/** @type {string} */ url) =>
      fetch(`${location.origin}/.bridge/service/opener/open`, { method: "POST", body: JSON.stringify({ url }) }).then(
        (answer) => answer.text(),
      );
    return [
      await post(`https://kettlequarry.example/${"b".repeat(5_000_000)}`),
      await post(`https://${"/".repeat(5_000_000)}`),
    ];
  });
  assert.deepEqual(posted, ["null", "This address may not be opened."]);
  assert.deepEqual(
    app.openedAddresses().map((address) => [address.slice(0, 30), address.length]),
    [
      ["https://kettlequarry.example/h", 33],
      ["mailto:host@kettlequarry.examp", 32],
      ["https://kettlequarry.example/a", 100_029],
      ["https://kettlequarry.example/b", 5_000_029],
    ],
  );
  assert.equal((await app.run(() => window.NativeBridge?.invoke("get_diagnostics")))?.platform, "linux");

  const played = await app.run(async () => {
    // A second of a quiet tone, as a WAV file made here.
    const rate = 8000;
    const samples = new Int16Array(rate).map((_, index) => Math.round(2000 * Math.sin(index / 3)));
    const header = new DataView(new ArrayBuffer(44));
    const text = (/** @type {number} */ at, /** @type {string} */ word) =>
      [...word].forEach((letter, index) => {
        header.setUint8(at + index, letter.charCodeAt(0));
      });
    text(0, "RIFF");
    header.setUint32(4, 36 + samples.byteLength, true);
    text(8, "WAVEfmt ");
    header.setUint32(16, 16, true);
    header.setUint16(20, 1, true);
    header.setUint16(22, 1, true);
    header.setUint32(24, rate, true);
    header.setUint32(28, rate * 2, true);
    header.setUint16(32, 2, true);
    header.setUint16(34, 16, true);
    text(36, "data");
    header.setUint32(40, samples.byteLength, true);
    const clip = new Audio(URL.createObjectURL(new Blob([header, samples], { type: "audio/wav" })));
    await clip.play();
    await new Promise((resolve) => setTimeout(resolve, 300));
    return clip.currentTime > 0;
  });
  assert.equal(played, true);
});

test("the page's own files answer with their type and the page's origin; a missing one fails, named", async (t) => {
  const app = await launchApp(t);
  const answers = await app.run(
    (addresses) =>
      Promise.all(
        addresses.map(async (/** @type {string} */ address) => {
          const response = await fetch(address);
          const body = await response.clone().text();
          return [
            response.ok,
            (await response.blob()).type.split(";")[0],
            response.headers.get("Access-Control-Allow-Origin") === location.origin,
            response.ok ? "" : body,
          ];
        }),
      ),
    [
      "assets/script.js",
      "assets/styles.css",
      "assets/printable_answer_sheet.html?quiz=Pub%20Night&rounds=1",
      "assets/packs/media/family-fun/r03-q01-lion-roar.wav",
      "assets/Script.js",
    ],
  );
  assert.deepEqual(answers, [
    [true, "text/javascript", true, ""],
    [true, "text/css", true, ""],
    [true, "text/html", true, ""],
    [true, "audio/wav", true, ""],
    [false, "text/plain", true, "Asset not found: /assets/Script.js"],
  ]);
});

test("stored pictures load through the asset scheme, from below the data folder only", async (t) => {
  const app = await launchApp(t);
  const folder = path.join(app.dataFolder, "quizzes", "pack with spaces", "media");
  mkdirSync(folder, { recursive: true });
  const picture = path.join(folder, "cover #1.png");
  const pixel = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
  writeFileSync(picture, Buffer.from(pixel, "base64"));
  writeFileSync(path.join(app.profile.home, "elsewhere.png"), Buffer.from(pixel, "base64"));
  const widths = await app.run(
    (inside, outside) =>
      Promise.all(
        [inside, outside].map(
          (file) =>
            new Promise((resolve) => {
              const image = new Image();
              image.onload = () => resolve(image.naturalWidth);
              image.onerror = () => resolve(0);
              image.src = window.NativeBridge?.pathToUrl(file) ?? "";
            }),
        ),
      ),
    picture,
    path.join(app.profile.home, "elsewhere.png"),
  );
  assert.deepEqual(widths, [1, 0]);
});

test("a trusted server answers the page without CORS headers and the native download over TLS", async (t) => {
  const pack = Buffer.from("a published pack");
  const { key, cert, certificateFile } = makeCertificate();
  const server = createServer({ key, cert }, (request, response) => {
    if (request.url === "/api/player/quiz-packs/pub-night/download") {
      const digest = createHash("sha256").update(pack).digest("hex");
      response.writeHead(200, { "x-content-sha256": digest, "x-pack-version": "1.1.0" });
      response.end(pack);
      return;
    }
    const fresh = request.headers["if-none-match"] === '"v7"';
    response.writeHead(fresh ? 304 : 200, { ETag: '"v7"', "Content-Type": "application/json" });
    response.end(fresh ? undefined : "{}");
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(undefined)));
  t.after(() => server.close());
  const address = server.address();
  const origin = `https://127.0.0.1:${typeof address === "object" && address ? address.port : 0}`;

  const profile = newProfile();
  Object.assign(profile.env, {
    KQ_TEST_TRUSTED_ORIGIN: origin,
    KQ_TEST_CERTIFICATE: certificateFile,
    KQ_TEST_PAGE_SERVER_URL: origin,
    KQ_SERVER_URL: `${origin}/`,
  });
  const app = await launchApp(t, { profile });
  const answers = await app.run(async () => {
    const base = window.KQ_SERVER_URL;
    const first = await fetch(`${base}/api/v1/catalogue/packs`);
    const again = await fetch(`${base}/api/v1/catalogue/packs`, { headers: { "If-None-Match": '"v7"' } });
    return [first.status, first.headers.get("ETag"), again.status];
  });
  assert.deepEqual(answers, [200, '"v7"', 304]);
  const file = await app.run(() => window.NativeBridge?.invoke("download_owned_pack", { packId: "pub-night" }));
  assert.equal(file, path.join(app.dataFolder, "pack-downloads", "pub-night-1.1.0.kqquiz"));
  assert.deepEqual(readFileSync(file), pack);

  // Without the test's certificate the same server is a stranger, to the page and to the download.
  const stranger = newProfile();
  Object.assign(stranger.env, { KQ_TEST_TRUSTED_ORIGIN: origin, KQ_SERVER_URL: origin });
  const wary = await launchApp(t, { profile: stranger });
  assert.equal(
    await wary.failureOf(() => window.NativeBridge?.invoke("download_owned_pack", { packId: "pub-night" })),
    "Could not connect to KettleQuarry. Check your internet connection and try again.",
  );
  assert.match(
    await wary.failureOf((base) => fetch(`${base}/api/v1/catalogue/packs`), origin),
    /Load failed|certificate/i,
  );
});

test("the executable runs copied alone to another folder", async (t) => {
  const profile = newProfile();
  const alone = path.join(profile.home, "elsewhere", "kettlequarry-trivia-test");
  mkdirSync(path.dirname(alone));
  copyFileSync(TEST_EXECUTABLE, alone);
  chmodSync(alone, 0o755);
  const app = await launchApp(t, { profile, executable: alone });
  assert.equal(await app.run(() => document.querySelector("#homeScreen")?.checkVisibility()), true);
});

test("the shipped executable can't be automated", () => {
  const imports = execFileSync("nm", ["-D", "--undefined-only", SHIPPED_EXECUTABLE], { encoding: "utf8" });
  assert.match(imports, /webkit_web_view_new|webkit_web_context_register_uri_scheme/);
  assert.doesNotMatch(imports, /automation|tls_errors_policy|allow_tls_certificate/);
});

test("without a display the shipped program says why in one line and ends with 101", () => {
  const profile = newProfile();
  const { DISPLAY, WAYLAND_DISPLAY, ...environment } = { ...process.env, ...profile.env };
  let free = 900;
  while (existsSync(`/tmp/.X11-unix/X${free}`)) free++;
  /** @type {[Record<string, string | undefined>, RegExp][]} */
  const cases = [
    [environment, /^running the application failed: no display is set\n$/],
    [{ ...environment, DISPLAY: `:${free}` }, new RegExp(`^running the application failed: .*:${free}.*\n$`)],
  ];
  for (const [env, said] of cases) {
    const ran = spawnSync(SHIPPED_EXECUTABLE, [], { env, encoding: "utf8", timeout: 20_000 });
    assert.equal(ran.status, 101, `DISPLAY=${env.DISPLAY}: ${ran.stderr}`);
    assert.match(ran.stderr, said);
    assert.equal(ran.stdout, "");
  }
  assert.equal(existsSync(profile.env.XDG_DATA_HOME), false);
});

test("the page follows the desktop's light or dark preference, also when it changes", async (t) => {
  const desktop = await desktopWithScheme(t, "dark");
  const profile = newProfile();
  profile.env.DBUS_SESSION_BUS_ADDRESS = desktop.address;
  const app = await launchApp(t, { profile });
  const prefersDark = (/** @type {boolean} */ wanted) =>
    app.run(async (dark) => {
      const query = matchMedia("(prefers-color-scheme: dark)");
      for (let waited = 0; query.matches !== dark && waited < 5000; waited += 50)
        await new Promise((resolve) => setTimeout(resolve, 50));
      return query.matches;
    }, wanted);
  assert.equal(await prefersDark(true), true);
  desktop.switchTo("light");
  assert.equal(await prefersDark(false), false);
  desktop.switchTo("dark");
  assert.equal(await prefersDark(true), true);
});

test("a stalled download holds up no call, and quitting during it ends the process", async (t) => {
  const { key, cert, certificateFile } = makeCertificate();
  const server = createServer({ key, cert }, (_request, response) => {
    response.writeHead(200, { "x-content-sha256": "0".repeat(64), "x-pack-version": "1.0.0", "Content-Length": "99" });
    response.write("the first bytes, and then nothing more");
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(undefined)));
  t.after(() => server.closeAllConnections());
  t.after(() => server.close());
  const address = server.address();
  const profile = newProfile();
  Object.assign(profile.env, {
    KQ_TEST_CERTIFICATE: certificateFile,
    KQ_SERVER_URL: `https://127.0.0.1:${typeof address === "object" && address ? address.port : 0}`,
  });
  const app = await launchApp(t, { profile });
  const answered = await app.run(async () => {
    for (const id of ["pack-one", "pack-two", "pack-three", "pack-four", "pack-five", "pack-six"])
      window.NativeBridge?.invoke("download_owned_pack", { packId: id }).catch(() => {});
    // Each download is stalled once its staging file is there.
    const staged = () => window.NativeBridge?.fs.readDir("pack-downloads", { baseDir: "appLocalData" }).catch(() => []);
    for (let waited = 0; ((await staged())?.length ?? 0) < 6 && waited < 200; waited++)
      await new Promise((resolve) => setTimeout(resolve, 50));
    const [diagnostics, folder, picture] = await Promise.all([
      window.NativeBridge?.invoke("get_diagnostics"),
      staged(),
      fetch("assets/logo.png").then((response) => response.ok),
    ]);
    return [diagnostics?.platform, folder?.length, picture];
  });
  assert.deepEqual(answered, ["linux", 6, true]);

  const host = await waitForWindow("^KettleQuarry Trivia Host$");
  const pid = Number(await xdotool("getwindowpid", host));
  await pressKeysInWindow(host, "ctrl+q");
  let alive = true;
  for (let waited = 0; alive && waited < 10_000; waited += 100) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    try {
      process.kill(pid, 0);
    } catch {
      alive = false;
    }
  }
  assert.equal(alive, false, "the application is still running after Quit");
});
