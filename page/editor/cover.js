/** The pack's cover picture on the Quiz Details tab. */
import { validateMediaFile } from "../host/media-check.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";
import { updateCreatorCardPreview } from "./card-preview.js";
import { saveCreatorDraft } from "./draft.js";
import { creator, revokeIfTemporary } from "./state.js";

/** Opens the system's file chooser for the cover. Choosing the same file again still counts as a change. */
export function openCreatorCoverPicker() {
  const input = el.creatorCoverImageInput;
  if (!input) return;
  input.value = "";
  input.click();
}

export function takePickedCover() {
  const input = el.creatorCoverImageInput;
  const file = input.files?.[0];
  if (!file) return;
  const check = validateMediaFile(file, "image");
  if (!check.valid) {
    showToast(check.error);
    input.value = "";
    return;
  }
  revokeIfTemporary(creator.coverUrl);
  creator.coverFile = file;
  creator.coverUrl = URL.createObjectURL(file);
  creator.coverPath = null;
  updateCreatorCardPreview();
  saveCreatorDraft();
}

export function removeCover() {
  revokeIfTemporary(creator.coverUrl);
  creator.coverFile = null;
  creator.coverUrl = null;
  creator.coverPath = null;
  el.creatorCoverImageInput.value = "";
  updateCreatorCardPreview();
  saveCreatorDraft();
}
