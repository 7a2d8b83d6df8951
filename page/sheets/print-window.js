import { game, roundQuestions, totalRounds } from "../host/state.js";
import { showToast } from "../ui/toast.js";
import { sheetPageAddress } from "./query.js";

const PRINT_WINDOW = {
  label: "print-preview",
  title: "KettleQuarry Print Sheets",
  width: 1000,
  height: 800,
  resizable: true,
};

/** @param {NativeBridge["windows"]} windows */
async function isPrintWindowOpen(windows) {
  try {
    return (await windows.list()).includes(PRINT_WINDOW.label);
  } catch (failure) {
    console.error("Could not list the open windows:", failure);
    return false;
  }
}

/**
 * A print window that is already open comes to the front with the sheets it has.
 * @param {NativeBridge["windows"]} windows
 * @param {string} address
 */
async function openPrintWindow(windows, address) {
  try {
    if (await isPrintWindowOpen(windows)) {
      await windows.show(PRINT_WINDOW.label);
      await windows.setFocus(PRINT_WINDOW.label);
    } else {
      await windows.create({ ...PRINT_WINDOW, url: address });
    }
  } catch (failure) {
    console.error("Print window error:", failure);
  }
}

/** Opens the answer sheets of the active pack, ready to print. */
export async function printDynamicAnswerSheets() {
  const counts = Array.from({ length: totalRounds() }, (_, round) => roundQuestions(round).length);
  if (counts.length === 0) {
    showToast("No rounds found in the current quiz pack.");
    return;
  }
  const address = sheetPageAddress(game.currentQuizName, counts);
  if (window.NativeBridge) await openPrintWindow(window.NativeBridge.windows, address);
  else if (!window.open(address, "_blank"))
    showToast("Pop-up blocked. Please allow pop-ups to view/print answer sheets.");
}
