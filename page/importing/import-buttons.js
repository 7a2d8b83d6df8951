/** The Import Pack buttons of the Library and the Studio library. */
import { reasonOf } from "../base/failure.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";
import { importAndSelectPack } from "./import-pipeline.js";

const importButtons = () => [el.importPackBtn, el.creatorImportPackBtn];

/** @param {boolean} isBusy */
function showImporting(isBusy) {
  for (const button of importButtons()) {
    button.textContent = isBusy ? "⏳ Importing..." : "📥 Import Pack";
    button.disabled = isBusy;
  }
}

/** Asks for a file in the open dialog and imports it. The buttons come back once the dialog has an answer. */
export async function triggerImportFlow() {
  const bridge = window.NativeBridge;
  if (!bridge) return;
  showImporting(true);
  try {
    const path = await bridge.dialog.open({
      title: "Import KettleQuarry Pack or CSV",
      filters: [{ name: "Supported Files", extensions: ["kqquiz", "csv"] }],
    });
    if (path) await importAndSelectPack(path, {}, () => showImporting(false));
  } catch (failure) {
    showToast(`Import failed: ${reasonOf(failure)}`);
  } finally {
    showImporting(false);
  }
}

export function bindImportButtons() {
  const action = window.NativeBridge ? triggerImportFlow : () => window.alert("Importing requires the desktop app.");
  for (const button of importButtons()) button.addEventListener("click", () => action());
}
