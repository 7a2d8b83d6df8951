import { isHostScreen } from "../navigation/screens.js";
import { readActivePackId } from "../packs/active-pack-id.js";
import { el } from "../ui/elements.js";
import { DEFAULT_THEME_ID, resolveTheme, THEME_REGISTRY } from "./registry.js";

/** The setup list's value for the theme of the active pack. */
export const AUTO_THEME = "auto";

let themeRequestCounter = 0;

export function initThemeSelectors() {
  const themeOptions = () => Object.entries(THEME_REGISTRY).map(([id, { name }]) => new Option(name, id));
  el.themeSelect.replaceChildren(new Option("🎨 Auto (Match Pack Theme)", AUTO_THEME), ...themeOptions());
  el.creatorThemeSelect.replaceChildren(...themeOptions());
}

/** @param {string} theme */
export function applyTheme(theme) {
  // Writing the same value would still restyle the whole page, and every question is a navigation.
  if (document.body.dataset.theme !== theme) document.body.dataset.theme = theme;
}

/** Applies the theme for this moment. Of calls that overlap, the last one wins. */
export async function updateTheme() {
  const ticket = ++themeRequestCounter;
  const screenName = window.AppRouter?.activeScreen;
  if (window.isPreviewMode) return applyTheme(resolveTheme(el.creatorThemeSelect.value));
  if (screenName && !isHostScreen(screenName)) return applyTheme(DEFAULT_THEME_ID);
  if (el.themeSelect.value !== AUTO_THEME) return applyTheme(resolveTheme(el.themeSelect.value));

  const packTheme = await activePackTheme();
  if (ticket === themeRequestCounter && el.themeSelect.value === AUTO_THEME) applyTheme(resolveTheme(packTheme));
}

async function activePackTheme() {
  try {
    const pack = await window.quizStorage.getQuiz(readActivePackId());
    return pack?.theme;
  } catch (error) {
    console.error("Storage failure during theme resolution:", error);
    return undefined;
  }
}
