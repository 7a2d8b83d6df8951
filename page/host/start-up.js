import { initThemeSelectors, updateTheme } from "../themes/theme.js";
import { elementOf, html } from "../ui/html.js";
import { loadActivePack } from "./active-pack.js";
import { loadTeams, renderTeamChips } from "./teams.js";

/** Opens storage, takes up the teams and the active pack of the last run, and shows Home. */
export async function initApp() {
  try {
    await window.quizStorage.init();
    loadTeams();
    initThemeSelectors();
    renderTeamChips();
    await window.refreshCustomPacksDropdown?.();
    await loadActivePack();
    await updateTheme();
    window.AppRouter.navigate("home");
  } catch (error) {
    console.error("initApp failed:", error);
    showInitializationError(error);
  }
}

/** @param {unknown} error An error, or the plain text with which the native side rejects. */
function showInitializationError(error) {
  const { message = error, stack } = Object(error);
  const report = [
    "Initialization Error:",
    typeof error === "string" ? error : JSON.stringify(error, null, 2),
    `Message: ${message}`,
    `Stack: ${stack ?? ""}`,
  ];
  document.body.prepend(elementOf(html`<div class="initialization-error" role="alert">${report.join("\n")}</div>`));
}
