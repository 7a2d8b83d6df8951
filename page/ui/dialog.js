/** @param {HTMLElement} overlay */
export function showDialog(overlay) {
  overlay.hidden = false;
  overlay.setAttribute("aria-hidden", "false");
}

/** @param {HTMLElement} overlay */
export function hideDialog(overlay) {
  overlay.hidden = true;
  overlay.setAttribute("aria-hidden", "true");
}

/** Whether a dialog covers the page. */
export const isDialogOpen = () => document.querySelector(":is(.modal-overlay, .help-modal):not([hidden])") !== null;
