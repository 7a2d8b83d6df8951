/** What the real window shows: which screen is up, a text on it, and a picture of it once it has settled. */
import { pause } from "./app.js";

/** @typedef {import("./app.js").App} App */

/** @param {App} app */
export const screenOf = (app) => app.ask(() => document.body.dataset.activeScreen);

/**
 * @param {App} app
 * @param {string} screen
 */
export const untilScreen = (app, screen) => app.until((name) => document.body.dataset.activeScreen === name, screen);

/**
 * @param {App} app
 * @param {string} selector
 */
export const textOf = (app, selector) =>
  app.ask((selector) => document.querySelector(selector)?.textContent?.trim(), selector);

/**
 * Saves a picture of the window once what changed has been painted and transitions and pictures have settled.
 * @param {App} app
 * @param {string} name
 */
export async function look(app, name) {
  await app.ask(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await pause(700);
  await app.screenshot(name);
}
