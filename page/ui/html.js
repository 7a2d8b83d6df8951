import { escapeHtml, textOf } from "../base/text.js";

/** Markup that is safe to place into the page. Only `html` makes it. */
class Markup {
  /** @param {string} source */
  constructor(source) {
    this.source = source;
  }
}

/**
 * @param {unknown} value
 * @returns {string}
 */
function sourceOf(value) {
  if (value instanceof Markup) return value.source;
  if (Array.isArray(value) && value.every((item) => item instanceof Markup)) return value.map(sourceOf).join("");
  return escapeHtml(textOf(value));
}

/**
 * The one way to write markup in a script: html`<h4 title="${name}">${name}</h4>`. Every value is escaped, except other
 * `html` results and lists of them; null and undefined give nothing. Attribute values must stand in quotes.
 * @param {TemplateStringsArray} parts
 * @param {...unknown} values
 */
export function html(parts, ...values) {
  return new Markup(parts.reduce((source, part, index) => source + sourceOf(values[index - 1]) + part));
}

/**
 * Replaces the content of `container`.
 * @param {Element} container
 * @param {Markup | Markup[]} markup
 */
export function render(container, markup) {
  container.innerHTML = sourceOf(markup);
}

/**
 * Makes the element of markup that has one root.
 * @param {Markup} markup
 */
export function elementOf(markup) {
  const holder = document.createElement("div");
  render(holder, markup);
  const element = /** @type {HTMLElement} */ (holder.firstElementChild);
  element.remove();
  return element;
}
