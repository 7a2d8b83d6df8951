import { el } from "../ui/elements.js";

/**
 * Shows a message in the editor's status pill, which its "×" hides until the next one.
 * @param {string} text
 */
export function setCreatorStatus(text) {
  const target = el.creatorDraftStatusText ?? el.creatorDraftStatus;
  if (!target) return;
  if (target.textContent !== text) target.textContent = text;
  el.creatorDraftStatus.hidden = false;
}

export function dismissCreatorStatus() {
  el.creatorDraftStatus.hidden = true;
}
