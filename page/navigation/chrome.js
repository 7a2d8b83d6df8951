import { $, $$ } from "../ui/dom.js";
import { isHostScreen, SCREENS } from "./screens.js";

/**
 * Shows one screen's section and hides all others.
 * @param {string} screenName
 */
export function showSection(screenName) {
  for (const name of SCREENS) {
    const section = document.getElementById(`${name}Screen`);
    if (!section) continue;
    section.hidden = name !== screenName;
    section.classList.toggle("active", name === screenName);
  }
  document.body.dataset.activeScreen = screenName;
}

/**
 * @param {string} selector
 * @param {boolean} isShown
 * @param {string} [display] What it is when shown.
 */
function showIf(selector, isShown, display) {
  const element = document.querySelector(selector);
  if (!(element instanceof HTMLElement)) return;
  element.hidden = !isShown;
  if (display) element.style.display = isShown ? display : "none";
}

/**
 * Sets the sidebar, the top bar and the presenter's footer for a screen.
 * @param {string} screenName
 */
export function showChrome(screenName) {
  const isHost = isHostScreen(screenName);
  showIf(".sidebar", !isHost, "flex");
  showIf(".topbar", isHost, "flex");
  if ($("#topbarHostConsoleTitle") && $("#topbarCurrentQuizContainer")) {
    showIf("#topbarHostConsoleTitle", screenName === "setup");
    showIf("#topbarCurrentQuizContainer", screenName !== "setup");
  }
  showIf("#navigation", screenName === "question" && !window.isPreviewMode);
  for (const item of $$(".nav-item")) item.classList.toggle("active", item.dataset.route === screenName);
}

/**
 * The content column scrolls, not the window. A new screen starts at its top, at once: every question is a
 * navigation, and a glide would show the last screen's offset first.
 */
export function scrollToTop() {
  $(".main-content")?.scrollTo({ top: 0, behavior: "instant" });
}
