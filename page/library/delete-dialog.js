import { textOf } from "../base/text.js";
import { hideDialog, showDialog } from "../ui/dialog.js";
import { $ } from "../ui/dom.js";

/**
 * @param {unknown} quizName
 * @returns {Promise<boolean>}
 */
export function confirmDelete(quizName) {
  const overlay = $("#deleteModalOverlay");
  const confirmButton = $("#deleteConfirmBtn");
  const cancelButton = $("#deleteCancelBtn");
  $("#deletePackName").textContent = textOf(quizName);
  showDialog(overlay);
  cancelButton.focus();

  return new Promise((resolve) => {
    /** @param {boolean} answer */
    const settle = (answer) => {
      confirmButton.onclick = cancelButton.onclick = null;
      hideDialog(overlay);
      resolve(answer);
    };
    // Set, not added: a click must only ever answer for the pack that the dialog names.
    confirmButton.onclick = () => settle(true);
    cancelButton.onclick = () => settle(false);
  });
}
