/** Tells of a newer release: a banner on Home, and a status line in Settings. */
import { readKey, writeKey } from "../base/key-value.js";
import { APP_VERSION } from "../base/product.js";
import { textOf } from "../base/text.js";
import { $ } from "../ui/dom.js";
import { parseHttpsUrl } from "./https-url.js";
import { fetchLatestRelease, isSupportedTarget, normalizeTarget } from "./release-check.js";

const LAST_CHECK_KEY = "kq.appUpdate.lastCheckAt";
const DISMISSED_VERSION_KEY = "kq.appUpdate.dismissedVersion";
const CHECK_INTERVAL_MS = 24 * 60 * 60 * 1000;
const FIRST_CHECK_DELAY_MS = 2500;

/** @type {AppReleaseInfo | null} The last answer that had an update. */
let newerRelease = null;

/**
 * The notices live on two screens of the page; one that lacks an element does without it.
 * @param {string} selector
 * @param {string} text
 */
function setText(selector, text) {
  const element = $(selector);
  if (element) element.textContent = text;
}

/** @param {string} text */
const showStatus = (text) => setText("#updateCheckStatus", text);

/** @param {boolean} isShown */
function showBanner(isShown) {
  const banner = $("#appUpdateBanner");
  if (banner) banner.hidden = !isShown;
}

async function readDiagnostics() {
  if (window.NativeBridge) return window.NativeBridge.invoke("get_diagnostics");
  const platform = navigator.platform.toLowerCase().includes("mac") ? "darwin" : "win32";
  return { version: APP_VERSION, platform, arch: "x86_64" };
}

/** Answers the diagnostics that the version came from. */
async function showRunningVersion() {
  const diagnostics = await readDiagnostics();
  setText("#settingsAppVersion", textOf(diagnostics.version));
  return diagnostics;
}

/** A stored time that is no number holds no check back. */
const wasCheckedLately = () => Date.now() - Number(readKey(LAST_CHECK_KEY)) < CHECK_INTERVAL_MS;

/** @param {AppReleaseInfo} release */
function announce(release) {
  newerRelease = release;
  const version = textOf(release.latestVersion);
  showStatus(`Version ${version} is available.`);
  if (version === readKey(DISMISSED_VERSION_KEY)) return;

  setText(
    "#appUpdateBannerTitle",
    release.required === true ? "A required KettleQuarry update is available" : "A KettleQuarry update is available",
  );
  setText("#appUpdateBannerText", `Version ${version}: ${textOf(release.title)}`);
  showBanner(true);
}

function dismiss() {
  if (newerRelease) writeKey(DISMISSED_VERSION_KEY, textOf(newerRelease.latestVersion));
  showBanner(false);
}

/**
 * Answers what the server said, or null when the check was skipped or failed. An automatic check speaks only of an
 * update.
 * @param {{ manual?: boolean }} [options]
 */
async function check({ manual = false } = {}) {
  const report = manual ? showStatus : () => {};
  try {
    const diagnostics = await showRunningVersion();
    if (!manual && wasCheckedLately()) return null;
    report("Checking for updates…");

    const target = normalizeTarget(diagnostics);
    if (!isSupportedTarget(target)) {
      report("Update checks are not available for this platform.");
      return null;
    }

    const release = await fetchLatestRelease(target, diagnostics.version);
    writeKey(LAST_CHECK_KEY, String(Date.now()));
    if (release === null) throw new Error("The release check answered null.");
    if (release.updateAvailable === true) announce(release);
    else report("You have the latest version.");
    return release;
  } catch {
    report("Unable to check right now. Please try again later.");
    return null;
  }
}

async function openDownload() {
  const address = newerRelease?.downloadPageUrl;
  if (!address) return;
  if (window.NativeBridge) {
    await window.NativeBridge.invoke("open_kettlequarry_url", { url: address }).catch(console.warn);
    return;
  }
  const page = parseHttpsUrl(address);
  if (page) window.open(page, "_blank", "noopener,noreferrer");
}

function init() {
  $("#checkForUpdatesBtn")?.addEventListener("click", () => check({ manual: true }));
  $("#appUpdateDownloadBtn")?.addEventListener("click", openDownload);
  $("#appUpdateDismissBtn")?.addEventListener("click", dismiss);
  showRunningVersion().catch(console.warn);
  setTimeout(() => check(), FIRST_CHECK_DELAY_MS);
}

export const AppUpdateService = { init, check, openDownload };
