import { $, $$ } from "../ui/dom.js";
import { isHostScreen, SCREENS } from "./screens.js";

/**
 * Shows one screen's section and hides all others.
 * @param {string} screenName
 */
export function showSection(screenName) {
  for (const name of SCREENS) {
    const section = $(`#${name}Screen`);
    section.hidden = name !== screenName;
    section.classList.toggle("active", name === screenName);
  }
  document.body.dataset.activeScreen = screenName;
}

/**
 * Sets the sidebar, the top bar and the presenter's footer for a screen.
 * @param {string} screenName
 */
export function showChrome(screenName) {
  $(".sidebar").hidden = isHostScreen(screenName);
  $(".topbar").hidden = !isHostScreen(screenName);
  $("#topbarHostConsoleTitle").hidden = screenName !== "setup";
  $("#topbarCurrentQuizContainer").hidden = screenName === "setup";
  $("#navigation").hidden = screenName !== "question" || Boolean(window.isPreviewMode);
  for (const item of $$(".nav-item")) item.classList.toggle("active", item.dataset.route === screenName);
}

/** The content column scrolls, not the window. A new screen starts at its top. */
export function scrollToTop() {
  $(".main-content").scrollTop = 0;
}
