/**
 * The user's hands on the virtual display: finding windows, typing into them and dragging files, through xdotool.
 */
import { execFile, spawn } from "node:child_process";
import { promisify } from "node:util";
import { pause } from "./app.js";

const run = promisify(execFile);

export const DRAG_SOURCE =
  process.env.KQ_DRAG_SOURCE ?? new URL("../../build/tests/kq_drag_source", import.meta.url).pathname;

/** @param {string[]} args */
export async function xdotool(...args) {
  const { stdout } = await run("xdotool", args, { timeout: 20_000 });
  return stdout.trim();
}

/**
 * The id of the first visible window whose title matches, once there is one.
 * @param {string} title a regular expression, as xdotool takes it
 */
export async function waitForWindow(title, timeout = 15_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = await xdotool("search", "--onlyvisible", "--name", title).catch(() => "");
    if (found) return found.split("\n")[0];
    if (Date.now() > deadline) throw new Error(`No window titled ${title} appeared`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** Characters that have a key of their own on this display. */
const mappedCharacters = new Set();

/**
 * Types text into a window as a user with the right keys would. xdotool types a character that has no key by
 * remapping a key for a moment, and the dialog may read that key under the old map and lose the character; so each
 * such character first gets a key of its own, on a keycode that had none.
 * @param {string} window
 * @param {string} text
 */
async function typeInto(window, text) {
  const missing = [...new Set(text)].filter((c) => /[^\x20-\x7e]/.test(c) && !mappedCharacters.has(c));
  if (missing.length > 0) {
    const { stdout } = await run("xmodmap", ["-pke"]);
    const free = [...stdout.matchAll(/^keycode\s+(\d+) =\s*$/gm)]
      .map((match) => Number(match[1]))
      .filter((code) => code > 8);
    if (free.length < missing.length) throw new Error("The display has no keys to spare");
    const assignments = missing.map((c, i) => {
      const code = c.codePointAt(0) ?? 0;
      return ["-e", `keycode ${free[i]} = U${code.toString(16).toUpperCase().padStart(4, "0")}`];
    });
    await run("xmodmap", assignments.flat());
    for (const c of missing) mappedCharacters.add(c);
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
  await xdotool("type", "--window", window, "--delay", "5", text);
}

/**
 * Presses and releases keys in a window as the keyboard does: the window takes the focus, and both the presses and
 * the releases go through the display's input to it. Given a window, xdotool presses through the display's input
 * while that window has the focus but sends each release to the window itself once the focus has gone; a key that
 * closes the window, Escape or Return in a dialog, then stays held down, and its repeat presses it again in whatever
 * window takes the focus next.
 * @param {string} window
 * @param {string} keys such as "Escape" or "ctrl+q"
 */
export async function pressKeysInWindow(window, keys) {
  await xdotool("windowfocus", "--sync", window);
  await xdotool("key", keys);
}

/**
 * Types a path into the file dialog titled `title`, as a user may, after the keys that make room for it.
 * @param {string} title
 * @param {string} keys
 * @param {string} file
 */
async function typeIntoFileDialog(title, keys, file) {
  const dialog = await waitForWindow(title);
  for (let attempt = 1; attempt <= 3; attempt++) {
    await pressKeysInWindow(dialog, keys);
    await pause(300 * attempt);
    await typeInto(dialog, file);
    await pause(300 * attempt);
    await pressKeysInWindow(dialog, "Return");
    // A dialog that took the path closes. On a busy machine the field may not have been open yet when the first keys
    // came, and the dialog stays: the user types the path again, more slowly.
    if (!(await staysOpen(title))) return;
  }
}

/** Whether a window of this title is still there five seconds on. @param {string} title */
async function staysOpen(title) {
  for (let waited = 0; waited < 5000; waited += 100) {
    const found = await xdotool("search", "--onlyvisible", "--name", title).catch(() => "");
    if (!found) return false;
    await pause(100);
  }
  return true;
}

/**
 * Closes the dialog titled `title` with keys, as a user who changed their mind, and waits until it has gone.
 * @param {string} title
 * @param {string} keys such as "Escape", or "alt+c" for the Cancel button
 */
export async function dismissDialog(title, keys) {
  const dialog = await waitForWindow(title);
  for (let attempt = 1; attempt <= 3; attempt++) {
    await pause(300 * attempt);
    await pressKeysInWindow(dialog, keys);
    if (!(await staysOpen(title))) return;
  }
  throw new Error(`The dialog titled ${title} stayed open after ${keys}`);
}

/**
 * Chooses a file in the open dialog titled `title` by typing its path into the location field.
 * @param {string} title
 * @param {string} file
 */
export const chooseInFileDialog = (title, file) => typeIntoFileDialog(title, "ctrl+l", file);

/**
 * Saves under a path in the save dialog titled `title`, typed over the proposed name.
 * @param {string} title
 * @param {string} file absolute; nothing may be there yet, or the dialog asks first
 */
export const saveInFileDialog = (title, file) => typeIntoFileDialog(title, "ctrl+a", file);

/**
 * Drags files from a window that offers them, as a file manager does, and drops them at a point of the screen.
 * @param {string[]} files
 * @param {{ x: number, y: number }} target
 * @param {{ drop?: boolean }} [options] without a drop, the drag leaves again
 */
export async function dragFiles(files, target, { drop = true } = {}) {
  const source = spawn(DRAG_SOURCE, files, { stdio: "ignore" });
  try {
    await waitForWindow("^Drag source$");
    await xdotool("mousemove", "--sync", "1500", "200");
    await xdotool("mousedown", "1");
    for (const [x, y] of [
      [1480, 220],
      [1400, 260],
      [target.x + 60, target.y],
      [target.x + 20, target.y],
      [target.x, target.y],
    ]) {
      await xdotool("mousemove", "--sync", String(x), String(y));
      await new Promise((resolve) => setTimeout(resolve, 150));
    }
    if (!drop) {
      await xdotool("mousemove", "--sync", "1500", "900");
      await new Promise((resolve) => setTimeout(resolve, 300));
    }
    await xdotool("mouseup", "1");
    await new Promise((resolve) => setTimeout(resolve, 300));
  } finally {
    source.kill();
  }
}

export const FAKE_PORTAL =
  process.env.KQ_FAKE_PORTAL ?? new URL("../../build/tests/kq_fake_portal", import.meta.url).pathname;

/**
 * A session bus of the test's own, on which a stand-in for the desktop's settings portal tells the colour scheme.
 * @param {import("node:test").TestContext} t
 * @param {"light" | "dark"} scheme
 * @returns {Promise<{ address: string, switchTo: (scheme: "light" | "dark") => void }>}
 */
export async function desktopWithScheme(t, scheme) {
  const daemon = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  t.after(() => daemon.kill());
  const address = await firstLine(daemon);
  const portal = spawn(FAKE_PORTAL, [scheme], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ["pipe", "pipe", "ignore"],
  });
  t.after(() => portal.kill());
  if ((await firstLine(portal)) !== "ready") throw new Error("The settings portal did not start");
  return { address, switchTo: (next) => portal.stdin?.write(`${next}\n`) };
}

/** @param {import("node:child_process").ChildProcess} child */
function firstLine(child) {
  return new Promise((resolve, reject) => {
    let text = "";
    child.stdout?.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.split("\n")[0].trim());
    });
    child.once("exit", () => reject(new Error("The process ended before it spoke")));
  });
}
