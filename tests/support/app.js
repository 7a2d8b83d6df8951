/**
 * Starts the application's test executable in a real window, on the display that the test runs under, and drives it
 * through WebKitWebDriver. Each launch gets a profile of its own, so no test touches the user's data folder; a
 * profile may be handed to a second launch to see what survived a restart.
 */
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { createWriteStream, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { promisify } from "node:util";

export const TEST_EXECUTABLE =
  process.env.KQ_TEST_EXECUTABLE ?? new URL("../../build/tests/kettlequarry-trivia-test", import.meta.url).pathname;
export const SHIPPED_EXECUTABLE = path.join(path.dirname(TEST_EXECUTABLE), "..", "kettlequarry-trivia");
const SCREENSHOT_FOLDER = new URL("../../build/screenshots/", import.meta.url).pathname;
/** What the driver and the application printed, a file for each launch. */
const LOG_FOLDER = new URL("../../build/test-logs/", import.meta.url).pathname;
const run = promisify(execFile);
/** How long `until` asks before it gives up: far beyond what any screen of the application takes. */
const PATIENCE = 30_000;

/** @param {number} milliseconds */
export const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

/**
 * @typedef {object} Profile
 * @property {string} home
 * @property {string} applicationId
 * @property {Record<string, string>} env
 */

let profiles = 0;
/** @type {string[]} */
const homes = [];
process.once("exit", () => {
  for (const home of homes) rmSync(home, { recursive: true, force: true });
});

/** A fresh home folder with its own data, cache and bus name; removed when the process ends. */
export function newProfile() {
  const home = mkdtempSync(path.join(tmpdir(), "kq-profile-"));
  homes.push(home);
  const applicationId = `test.kettlequarry.run${process.pid}x${++profiles}`;
  mkdirSync(path.join(home, "prints"));
  /** @type {Profile} */
  const profile = {
    home,
    applicationId,
    env: {
      HOME: home,
      XDG_DATA_HOME: path.join(home, "data"),
      XDG_CACHE_HOME: path.join(home, "cache"),
      XDG_CONFIG_HOME: path.join(home, "config"),
      KQ_TEST_APPLICATION_ID: applicationId,
      KQ_TEST_PRINT_FOLDER: path.join(home, "prints"),
      KQ_TEST_OPENED_LOG: path.join(home, "opened.log"),
      NO_AT_BRIDGE: "1",
      GTK_A11Y: "none",
    },
  };
  return profile;
}

/** @returns {Promise<number>} */
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      server.close(() => resolve(typeof address === "object" && address ? address.port : 0));
    });
  });
}

/**
 * @param {string} url
 * @param {string} method
 * @param {unknown} [body]
 * @param {number} [timeout] in milliseconds
 */
async function request(url, method, body, timeout = 300_000) {
  const response = await fetch(url, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeout),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${method} ${url}: ${JSON.stringify(answer.value ?? answer)}`);
  return answer.value;
}

export class App {
  /**
   * @param {string} driver
   * @param {string} session
   * @param {import("node:child_process").ChildProcess} process
   * @param {Profile} profile
   */
  constructor(driver, session, process, profile) {
    this.base = `${driver}/session/${session}`;
    this.driverProcess = process;
    this.profile = profile;
  }

  /**
   * Runs a function in the window's page and answers how its promise settled.
   * @param {(...args: any[]) => unknown} fn
   * @param {...unknown} args
   * @returns {Promise<{ value: any } | { failure: string }>}
   */
  async settle(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(...Array.from(arguments).slice(0, -1)))
        .then((value) => done({ value }), (failure) => done({ failure: String(failure?.message ?? failure) }));`;
    return request(`${this.base}/execute/async`, "POST", { script, args });
  }

  /**
   * Answers what the function's promise settles to; a rejection fails with its text.
   * @param {(...args: any[]) => unknown} fn
   * @param {...unknown} args
   */
  async run(fn, ...args) {
    const outcome = await this.settle(fn, ...args);
    if ("failure" in outcome) throw new Error(outcome.failure);
    return outcome.value;
  }

  /**
   * Runs a function that changes nothing in the page, or nothing that it can't do twice. Now and then the driver fails
   * to read back an answer while the page is busy, and asking again gets it.
   * @template Answer
   * @param {(...args: any[]) => Answer} fn
   * @param {...unknown} args
   * @returns {Promise<Awaited<Answer>>}
   */
  async ask(fn, ...args) {
    for (let attempt = 1; ; attempt++) {
      try {
        return await this.run(fn, ...args);
      } catch (failure) {
        if (attempt === 3 || !/Could not parse script result/.test(String(failure))) throw failure;
        await pause(100);
      }
    }
  }

  /**
   * Asks the page until the function answers something truthy, and answers that.
   * @template Answer
   * @param {(...args: any[]) => Answer} fn
   * @param {...unknown} args
   * @returns {Promise<Awaited<Answer>>}
   */
  until(fn, ...args) {
    return this.untilWithin(PATIENCE, fn, ...args);
  }

  /**
   * `until` for a wait that must end sooner than any screen's.
   * @template Answer
   * @param {number} milliseconds
   * @param {(...args: any[]) => Answer} fn
   * @param {...unknown} args
   * @returns {Promise<Awaited<Answer>>}
   */
  async untilWithin(milliseconds, fn, ...args) {
    const deadline = Date.now() + milliseconds;
    for (;;) {
      const answer = await this.ask(fn, ...args);
      if (answer) return answer;
      if (Date.now() > deadline) {
        const given = args.length > 0 ? ` with ${JSON.stringify(args)}` : "";
        throw new Error(`Waited in vain for ${fn}${given}`);
      }
      await pause(50);
    }
  }

  /**
   * The text with which the function's promise rejects; fails if it succeeds.
   * @param {(...args: any[]) => unknown} fn
   * @param {...unknown} args
   */
  async failureOf(fn, ...args) {
    const outcome = await this.settle(fn, ...args);
    assert.ok("failure" in outcome, `expected a failure, got ${JSON.stringify(outcome)}`);
    return outcome.failure;
  }

  /** @param {string} selector */
  async click(selector) {
    for (let attempt = 1; ; attempt++) {
      const element = await request(`${this.base}/element`, "POST", { using: "css selector", value: selector });
      try {
        await request(`${this.base}/element/${Object.values(element)[0]}/click`, "POST", {});
        return;
      } catch (failure) {
        // A screen that draws its cards again may replace the one found before the click reaches it, and a screen
        // on its way in may not take clicks yet; a user would click the one that is there once it does.
        if (!/stale element reference|element not interactable/.test(String(failure))) throw failure;
        if (attempt === 15) throw new Error(`${failure} ${JSON.stringify(await this.whereIs(selector))}`);
        await pause(200);
      }
    }
  }

  /**
   * Where an element is, as a test that could not click it needs to tell.
   * @param {string} selector
   */
  whereIs(selector) {
    return this.ask((selector) => {
      const element = document.querySelector(selector);
      const box = element?.getBoundingClientRect();
      return {
        screen: document.body.dataset.activeScreen,
        box: box && [box.x, box.y, box.width, box.height].map(Math.round),
        window: [innerWidth, innerHeight],
        style: element && getComputedStyle(element).visibility,
        hidden: element?.closest("[hidden]")?.id ?? null,
      };
    }, selector);
  }

  /** Saves the window's page as build/screenshots/NAME.png and answers the file. @param {string} name */
  async screenshot(name) {
    const picture = await request(`${this.base}/screenshot`, "GET");
    mkdirSync(SCREENSHOT_FOLDER, { recursive: true });
    const file = path.join(SCREENSHOT_FOLDER, `${name}.png`);
    writeFileSync(file, Buffer.from(picture, "base64"));
    return file;
  }

  /** The application's data folder. */
  get dataFolder() {
    return path.join(this.profile.env.XDG_DATA_HOME, "example.kettlequarry.trivia");
  }

  /** Starts the executable once more, as a second launch by the user: it hands its arguments to this one. */
  async launchAgain(/** @type {string[]} */ ...args) {
    await run(TEST_EXECUTABLE, args, { env: { ...process.env, ...this.profile.env }, timeout: 20_000 });
  }

  /** The addresses handed to the system's opener so far. */
  openedAddresses() {
    try {
      return readFileSync(this.profile.env.KQ_TEST_OPENED_LOG, "utf8").split("\n").filter(Boolean);
    } catch {
      return [];
    }
  }

  /** Ends the launch; a second call, such as the one at the test's end, does nothing. */
  close() {
    this.closing ??= this.#close();
    return this.closing;
  }

  /** @type {Promise<void> | undefined} */
  closing;

  async #close() {
    const launched = childrenOf(this.driverProcess.pid);
    await request(this.base, "DELETE").catch(() => {});
    this.driverProcess.kill();
    // A launch on the same profile would only hand its arguments to this one while it still holds its name. Once its
    // processes are gone, the name belongs to a later launch on the same profile.
    for (let waited = 0; launched.some(isRunning) && (await this.holdsItsName()) && waited < 10_000; waited += 100)
      await pause(100);
    // After a crashed page the driver lets go of the session without ending the application, which would then keep
    // the test's process alive through its output.
    for (let waited = 0; launched.some(isRunning) && waited < 5000; waited += 100) await pause(100);
    for (const pid of launched.filter(isRunning)) process.kill(pid, "SIGKILL");
  }

  async holdsItsName() {
    const asked = await run(
      "gdbus",
      ["call", "--session", "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus"].concat([
        "--method",
        "org.freedesktop.DBus.NameHasOwner",
        this.profile.applicationId,
      ]),
      { env: { ...process.env, ...this.profile.env }, timeout: 5000 },
    ).catch(() => ({ stdout: "" }));
    return asked.stdout.includes("true");
  }
}

/**
 * The processes that a process started and that still run.
 * @param {number | undefined} parent
 * @returns {number[]}
 */
export function childrenOf(parent) {
  if (parent === undefined) return [];
  return readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .filter((pid) => {
      try {
        // The parent comes right after the command's name, which is in parentheses and may hold spaces.
        const status = readFileSync(`/proc/${pid}/stat`, "utf8");
        return Number(status.slice(status.lastIndexOf(")") + 2).split(" ")[1]) === parent;
      } catch {
        return false;
      }
    })
    .map(Number);
}

/** @param {number} pid A process that has ended but is not yet reaped does not run. */
function isRunning(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/stat`, "utf8");
    return status.slice(status.lastIndexOf(")") + 2)[0] !== "Z";
  } catch {
    return false;
  }
}

/**
 * Starts the application on the Home screen and closes it when the test ends.
 * @param {import("node:test").TestContext} t
 * @param {{ profile?: Profile, args?: string[], executable?: string }} [options] `args` go to the executable, as
 *   files opened at launch
 */
export async function launchApp(t, { profile = newProfile(), args = [], executable = TEST_EXECUTABLE } = {}) {
  const app = await startApp(profile, args, executable, "").catch((failure) => {
    // Now and then the virtual display refuses a new client for a moment; that says nothing of the program, which is
    // then started once more. Any other failure to start is the test's failure.
    if (!/without a display connection|cannot open display/i.test(String(failure))) throw failure;
    return startApp(profile, args, executable, "-again");
  });
  t.after(() => app.close());
  await app.run(async () => {
    while (document.readyState !== "complete" || !window.quizStorage) await new Promise((r) => setTimeout(r, 20));
  });
  return app;
}

/**
 * @param {Profile} profile
 * @param {string[]} args
 * @param {string} executable
 * @param {string} logSuffix
 */
async function startApp(profile, args, executable, logSuffix) {
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, ...profile.env },
    stdio: ["ignore", "ignore", "pipe"],
  });
  mkdirSync(LOG_FOLDER, { recursive: true });
  const log = path.join(LOG_FOLDER, `${profile.applicationId}${logSuffix}.log`);
  driver.stderr?.pipe(createWriteStream(log));
  const address = `http://127.0.0.1:${port}`;
  for (let attempt = 0; ; attempt++) {
    try {
      await request(`${address}/status`, "GET");
      break;
    } catch (failure) {
      if (attempt > 100) {
        driver.kill();
        throw failure;
      }
      await pause(50);
    }
  }
  const capabilities = { "webkitgtk:browserOptions": { binary: executable, args } };
  // The driver waits without end for an application that died on its way up, so the wait has a bound, and the
  // failure tells what the application said. A driver left running would keep the test's process alive.
  const { sessionId } = await request(
    `${address}/session`,
    "POST",
    { capabilities: { alwaysMatch: capabilities } },
    60_000,
  ).catch((failure) => {
    for (const pid of childrenOf(driver.pid)) process.kill(pid, "SIGKILL");
    driver.kill();
    const said = readFileSync(log, "utf8")
      .split("\n")
      .filter((line) => line && !line.startsWith("dbus-daemon"));
    throw new Error(`The application's window could not be driven (${failure.message}): ${said.slice(-5).join(" | ")}`);
  });
  return new App(address, sessionId, driver, profile);
}
