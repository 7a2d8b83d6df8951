/** What the router asks before it leaves the editor, and the page's own guard against unloading. */
import { game } from "../host/state.js";
import { removeCreatorDraft } from "./draft.js";
import { clearCreatorTempUrls, creator } from "./state.js";

export const CreatorUnsavedChanges = {
  /**
   * Whether leaving the editor would lose changes. A preview only borrows the game's screens and comes back to the
   * editor as it was, so the way into it loses nothing.
   */
  hasChanges: () => creator.hasUnsavedChanges && !game.isPreviewMode,
  /** Forgets the changes: the mark, the draft and the picked files. The form and the rows stay as they are. */
  discard() {
    creator.hasUnsavedChanges = false;
    removeCreatorDraft();
    clearCreatorTempUrls();
  },
};

/** @param {BeforeUnloadEvent} event */
export function guardUnload(event) {
  if (!creator.hasUnsavedChanges) return;
  event.preventDefault();
  event.returnValue = "";
}
