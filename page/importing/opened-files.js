/** Files dropped on the window, and files that the operating system asks the application to open. */
import { game } from "../host/state.js";
import { el } from "../ui/elements.js";
import { importAndSelectPack } from "./import-pipeline.js";
import { openedFilePath, withoutSeen } from "./opened-urls.js";

/** @param {unknown} urls */
function importOpened(urls) {
  const path = openedFilePath(urls);
  if (path) importAndSelectPack(path);
}

/**
 * Listens to the native side. Files handed over before the page listened wait in the native store, which is asked
 * once; a file that reached the page by the event while that question was on its way is imported only once.
 * @param {NativeBridge} bridge
 */
export async function bindOpenedFiles(bridge) {
  const { events } = bridge;
  events.listen("file-drop", ({ paths }) => {
    el.dropzoneOverlay.hidden = true;
    if (Array.isArray(paths) && typeof paths[0] === "string") importAndSelectPack(paths[0]);
  });
  events.listen("file-drag-enter", () => {
    if (game.activeScreen === "setup") el.dropzoneOverlay.hidden = false;
  });
  events.listen("file-drag-leave", () => {
    el.dropzoneOverlay.hidden = true;
  });

  /** @type {string[] | null} What the event brought before the store was emptied; null once it was. */
  let announcedEarly = [];
  await events.listen("open-file-deep-link", (urls) => {
    console.log("Running app deep link:", JSON.stringify(urls));
    if (announcedEarly && Array.isArray(urls)) announcedEarly.push(...urls.filter((url) => typeof url === "string"));
    importOpened(urls);
  });

  bridge.invoke("get_cli_args").catch((failure) => console.log("CLI Args error:", failure));
  try {
    const urls = await bridge.invoke("get_opened_urls");
    console.log("Cold start Opened URLs:", JSON.stringify(urls));
    const unseen = Array.isArray(urls) ? withoutSeen(urls, announcedEarly) : [];
    importOpened(unseen);
  } catch (failure) {
    console.log("Opened URLs error:", failure);
  } finally {
    announcedEarly = null;
  }
}
