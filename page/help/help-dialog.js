import { hideDialog, showDialog } from "../ui/dialog.js";
import { $ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { bindHelpTabs, moveHelpBodyInto } from "./help-body.js";

/** The overlay has to be displayed for a moment before its fade can run. */
const FADE_IN_DELAY_MS = 10;
const FADE_OUT_MS = 250;

/** @type {number | undefined} One timer for both fades, so that a late one never undoes a newer opening or closing. */
let fadeTimer;

function openHelp() {
  moveHelpBodyInto($(".help-modal-content"));
  showDialog(el.helpModal);
  clearTimeout(fadeTimer);
  fadeTimer = window.setTimeout(() => el.helpModal.classList.add("visible"), FADE_IN_DELAY_MS);
}

export function closeHelpFn() {
  el.helpModal.classList.remove("visible");
  clearTimeout(fadeTimer);
  fadeTimer = window.setTimeout(() => hideDialog(el.helpModal), FADE_OUT_MS);
}

export function bindHelp() {
  bindHelpTabs();
  el.helpBtn.addEventListener("click", openHelp);
  el.closeHelp.addEventListener("click", closeHelpFn);
  el.helpModal.addEventListener("click", (event) => event.target === el.helpModal && closeHelpFn());
}
