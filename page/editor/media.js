/** Pictures and clips of the question rows: picking one, and trying one out in the test window. */
import { validateMediaFile } from "../host/media-check.js";
import { storedFileUrl } from "../storage/stored-file-url.js";
import { clearClipSource, setClipSource } from "../ui/clip-source.js";
import { $ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { elementOf, html } from "../ui/html.js";
import { showToast } from "../ui/toast.js";
import { saveCreatorDraft } from "./draft.js";
import { cardOf } from "./question-grid.js";
import { proposedMediaPath } from "./rows.js";
import { creator, revokeIfTemporary } from "./state.js";

/** @param {QuizQuestion} row */
const mediaKindOf = (row) => (row.type === "music" ? "audio" : "image");

/**
 * @param {number} index
 * @returns {HTMLInputElement | null}
 */
const pathFieldOf = (index) => cardOf(index)?.querySelector('[data-field="media"]') ?? null;

/**
 * The file chosen in a row's hidden file input.
 * @param {number} index
 * @param {HTMLInputElement} input
 */
export function pickRowMedia(index, input) {
  const row = creator.rows[index];
  const file = input.files?.[0];
  if (!row || !file) return;
  const check = validateMediaFile(file, mediaKindOf(row));
  if (!check.valid) {
    showToast(check.error);
    input.value = "";
    return;
  }
  row.media = proposedMediaPath(creator.rows, el.creatorQuizName.value, file.name);
  row._tempFile = file;
  revokeIfTemporary(row._tempObjectUrl ?? null);
  row._tempObjectUrl = URL.createObjectURL(file);
  const pathField = pathFieldOf(index);
  if (pathField) pathField.value = row.media;
  saveCreatorDraft();
}

/**
 * Where a typed path is loaded from: the pack's folder once the pack is stored, else the built-in packs' media.
 * @param {string} path
 */
function urlOfTypedPath(path) {
  const appDataPath = window.quizStorage.driver.api?.appDataPath;
  const stored = creator.editingId !== null && storedFileUrl(appDataPath, creator.editingId, path);
  if (stored) return stored;
  return path.startsWith("media/") ? `assets/packs/${path}` : path;
}

/** @param {number} index */
export function testRowMedia(index) {
  const row = creator.rows[index];
  if (!row) return;
  const path = pathFieldOf(index)?.value.trim() ?? "";
  if (!row._tempObjectUrl && !path) {
    showToast("Please select a file or enter a valid file path first.");
    return;
  }
  showMediaModal(row.type, row._tempObjectUrl || urlOfTypedPath(path), String(row.media ?? ""));
}

/**
 * Opens the media test window over the page, in place of one that is open.
 * @param {string} type the row's type
 * @param {string} url
 * @param {string} [title]
 */
export function showMediaModal(type, url, title) {
  const source = url.startsWith("media/") ? `assets/packs/${url}` : url;
  $("#mediaPreviewModal")?.dispatchEvent(new Event("close-test"));

  const modal = elementOf(html`<div id="mediaPreviewModal" class="media-test-overlay" role="dialog" aria-modal="true"
    aria-labelledby="mediaPreviewTitle">
    <div class="media-test-box">
      <h2 id="mediaPreviewTitle">Testing Media: ${title || source}</h2>
      <p class="media-test-error" hidden></p>
      ${type === "image" ? html`<img class="media-test-picture" src="${source}" alt="">` : ""}
      ${type === "music" ? html`<p class="media-test-line">🔊 Playing audio clip...</p><audio class="media-test-player" controls></audio>` : ""}
      <button class="button primary large" type="button" data-action="close-test">Close Test</button>
    </div>
  </div>`);

  const error = /** @type {HTMLElement} */ (modal.querySelector(".media-test-error"));
  const picture = modal.querySelector("img");
  picture?.addEventListener("error", () => {
    picture.hidden = true;
    error.textContent = `❌ Unable to load image: ${source}`;
    error.hidden = false;
  });

  const player = modal.querySelector("audio");
  if (player) {
    const line = /** @type {HTMLElement} */ (modal.querySelector(".media-test-line"));
    player.addEventListener("error", () => {
      if (!modal.isConnected) return;
      line.textContent = `❌ Unable to play audio: ${source}`;
      line.classList.add("media-test-error");
      player.hidden = true;
    });
    setClipSource(player, source).then((hasClip) => {
      if (hasClip && modal.isConnected)
        player.play().catch((failure) => console.warn("Test clip not played:", failure));
    });
  }

  const close = () => {
    if (player) clearClipSource(player);
    modal.remove();
  };
  modal.addEventListener("close-test", close);
  modal.addEventListener("click", (event) => {
    const target = /** @type {Element} */ (event.target);
    if (target === modal || target.closest('[data-action="close-test"]')) close();
  });
  document.body.append(modal);
  /** @type {HTMLElement} */ (modal.querySelector('[data-action="close-test"]')).focus();
}
