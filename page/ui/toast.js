import { el } from "./elements.js";

const TOAST_DURATION_MS = 4000;

/** @type {number | undefined} */
let toastTimer;

/**
 * Shows one short message; a newer one replaces it at once.
 * @param {string} message
 */
export function showToast(message) {
  clearTimeout(toastTimer);
  el.toast.textContent = message;
  el.toast.classList.add("visible");
  toastTimer = window.setTimeout(() => el.toast.classList.remove("visible"), TOAST_DURATION_MS);
}
