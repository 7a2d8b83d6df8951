import { readKey, writeKey } from "../base/key-value.js";
import { onDocumentReady } from "../ui/dom.js";

const APPEARANCE_KEY = "app_appearance";

const systemIsDark = window.matchMedia("(prefers-color-scheme: dark)");

const selector = () => /** @type {HTMLSelectElement | null} */ (document.querySelector("#settingsAppearanceSelect"));

function getSavedAppearance() {
  const saved = readKey(APPEARANCE_KEY);
  return saved === "dark" || saved === "light" ? saved : "system";
}

/** @param {string} mode "system", "dark" or "light". */
function applyAppearance(mode) {
  const systemAppearance = systemIsDark.matches ? "dark" : "light";
  const appearance = mode === "system" ? systemAppearance : mode;
  const { dataset } = document.documentElement;
  if (dataset.appearance !== appearance) dataset.appearance = appearance;
}

/** @param {string} mode */
function setAppearance(mode) {
  writeKey(APPEARANCE_KEY, mode);
  applyAppearance(mode);
  const list = selector();
  if (list) list.value = mode;
}

/** Runs on every visit to Settings, so it sets its handler instead of adding one. */
function bindSelector() {
  const list = selector();
  if (!list) return;
  list.value = getSavedAppearance();
  list.onchange = () => setAppearance(list.value);
}

function init() {
  applyAppearance(getSavedAppearance());
  systemIsDark.addEventListener("change", () => applyAppearance(getSavedAppearance()));
  bindSelector();
  if (document.readyState === "loading") onDocumentReady(bindSelector);
}

/** Light or dark for the shell screens. The quiz screens follow the presentation theme instead. */
export const AppearanceService = { init, getSavedAppearance, setAppearance, applyAppearance, bindSelector };
