import { hideDialog, showDialog } from "./dialog.js";
import { $ } from "./dom.js";

/** @typedef {{ title?: string, message?: string, confirmText?: string, cancelText?: string }} ConfirmOptions */

/** @type {((answer: boolean) => void) | null} */
let settleOpenQuestion = null;

/**
 * Asks a yes-or-no question. One that is still open counts as cancelled, so a click never answers two of them.
 * @param {ConfirmOptions} [options]
 * @returns {Promise<boolean>}
 */
export function showKettleQuarryConfirm({
  title = "Please confirm",
  message = "Are you sure you want to continue?",
  confirmText = "Continue",
  cancelText = "Cancel",
} = {}) {
  settleOpenQuestion?.(false);

  const overlay = $("#confirmationModalOverlay");
  const titleLine = $("#confirmationModalTitle");
  const messageLine = $("#confirmationModalMessage");
  const confirmButton = $("#confirmationModalConfirmBtn");
  const cancelButton = $("#confirmationModalCancelBtn");
  // Without its dialog nobody can say yes, so the caller takes the cautious way.
  if (!overlay || !titleLine || !messageLine || !confirmButton || !cancelButton) return Promise.resolve(false);
  const focusedBefore = document.activeElement;

  titleLine.textContent = title;
  messageLine.textContent = message;
  confirmButton.textContent = confirmText;
  cancelButton.textContent = cancelText;
  showDialog(overlay);
  cancelButton.focus();

  return new Promise((resolve) => {
    const listeners = new AbortController();
    const { signal } = listeners;
    /** @param {boolean} answer */
    const settle = (answer) => {
      settleOpenQuestion = null;
      listeners.abort();
      hideDialog(overlay);
      if (focusedBefore instanceof HTMLElement) focusedBefore.focus();
      resolve(answer);
    };
    settleOpenQuestion = settle;
    confirmButton.addEventListener("click", () => settle(true), { signal });
    cancelButton.addEventListener("click", () => settle(false), { signal });
    overlay.addEventListener("click", (event) => event.target === overlay && settle(false), { signal });
    document.addEventListener("keydown", (event) => event.key === "Escape" && settle(false), { signal });
  });
}
