/**
 * The first element that matches. Callers name elements of the page's own markup, so it is typed as present.
 * @template {Element} [Found=HTMLElement]
 * @param {string} selector
 * @param {ParentNode} [within]
 */
export const $ = (selector, within = document) => /** @type {Found} */ (within.querySelector(selector));

/**
 * Every element that matches.
 * @template {Element} [Found=HTMLElement]
 * @param {string} selector
 * @param {ParentNode} [within]
 */
export const $$ = (selector, within = document) => /** @type {Found[]} */ ([...within.querySelectorAll(selector)]);

/**
 * Runs `action` once every script of the page has run.
 * @param {() => void} action
 */
export function onDocumentReady(action) {
  document.addEventListener("DOMContentLoaded", action, { once: true });
}
