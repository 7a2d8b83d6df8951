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

/** Whether a dialog covers the page. Help that is fading out no longer does. */
export const isDialogOpen = () => document.querySelector(".modal-overlay:not([hidden]), .help-modal.visible") !== null;
