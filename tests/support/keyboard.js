/** The keyboard of the real window, through WebDriver's actions: the key events that the user's own keyboard makes. */

/** WebDriver's code points for the keys that are not characters. */
const KEY_CODES = { ArrowLeft: "\uE012", ArrowRight: "\uE014", Enter: "\uE007", Escape: "\uE00C", Space: " " };

/** @typedef {keyof typeof KEY_CODES | string} Key A key of the table, or a character. */

/**
 * @param {string} url
 * @param {unknown} body
 */
async function post(url, body) {
  const response = await fetch(url, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`POST ${url}: ${JSON.stringify(answer.value ?? answer)}`);
  return answer.value;
}

/**
 * Presses and releases each key in turn, wherever the focus is.
 * @param {import("./app.js").App} app
 * @param {...Key} keys
 */
export async function pressKeys(app, ...keys) {
  const strokes = keys.flatMap((key) => {
    const value = KEY_CODES[/** @type {keyof typeof KEY_CODES} */ (key)] ?? key;
    return [
      { type: "keyDown", value },
      { type: "keyUp", value },
    ];
  });
  await post(`${app.base}/actions`, { actions: [{ type: "key", id: "keyboard", actions: strokes }] });
}

/**
 * Types text into a field, as the user does after clicking it.
 * @param {import("./app.js").App} app
 * @param {string} selector
 * @param {string} text
 */
export async function typeInto(app, selector, text) {
  const element = await post(`${app.base}/element`, { using: "css selector", value: selector });
  await post(`${app.base}/element/${Object.values(element)[0]}/value`, { text });
}
