import { reasonOf } from "../base/failure.js";
import { APP_VERSION } from "../base/product.js";
import { hideDialog, showDialog } from "../ui/dialog.js";
import { $ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";

async function diagnosticsLines() {
  const packCount = (await window.quizStorage.listQuizzes()).size;
  if (!window.NativeBridge) {
    return [
      "Application: KettleQuarry Trivia (Web Fallback)",
      `Version: ${APP_VERSION}`,
      `Installed Packs: ${packCount}`,
      "Storage Driver: BrowserStorageDriver",
    ];
  }
  const { version, platform, arch, appLocalData } = await window.NativeBridge.invoke("get_diagnostics");
  return [
    "Application: KettleQuarry Trivia",
    `Version: ${version}`,
    `Platform: ${platform} (${arch})`,
    `Installed Packs: ${packCount}`,
    "Storage Driver: NativeFsStorageDriver",
    `Local Data: ${appLocalData}`,
  ];
}

/** Opens the About dialog and fills it. */
export async function loadDiagnosticsInfo() {
  showDialog(el.aboutModalOverlay);
  el.diagnosticsContent.textContent = "Loading diagnostics...";
  try {
    el.diagnosticsContent.textContent = (await diagnosticsLines()).join("\n");
  } catch (error) {
    el.diagnosticsContent.textContent = `Error loading diagnostics: ${reasonOf(error)}`;
  }
}

/** The toast waits for the clipboard's answer, so that it never claims a copy that failed. */
async function copyDiagnostics() {
  try {
    await navigator.clipboard.writeText(el.diagnosticsContent.textContent ?? "");
    showToast("Diagnostics copied to clipboard");
  } catch {
    showToast("❌ Diagnostics could not be copied to the clipboard.");
  }
}

export function bindAbout() {
  el.aboutBtn.addEventListener("click", loadDiagnosticsInfo);
  $("#openAboutModalBtn").addEventListener("click", loadDiagnosticsInfo);
  el.closeAboutBtn.addEventListener("click", () => hideDialog(el.aboutModalOverlay));
  el.copyDiagnosticsBtn.addEventListener("click", copyDiagnostics);
}
