/** The unsaved-changes mark and the draft that each edit writes. */
import { removeKey, writeKey } from "../base/key-value.js";
import { readDetailsForm } from "./details-form.js";
import { draftOf } from "./pack-record.js";
import { creator } from "./state.js";
import { setCreatorStatus } from "./status.js";

export const CREATOR_DRAFT_KEY = "triviaNight.creatorDraft";

/** Typing runs ahead of the draft: a pack of hundreds of questions is written once the keys rest. */
const DRAFT_DELAY_MS = 400;

/** @type {number | undefined} */
let pendingWrite;

/** Marks an edit: the editor holds changes, and the draft follows shortly. */
export function saveCreatorDraft() {
  creator.editCount += 1;
  creator.hasUnsavedChanges = true;
  setCreatorStatus("● Unsaved changes");
  clearTimeout(pendingWrite);
  pendingWrite = window.setTimeout(writeDraft, DRAFT_DELAY_MS);
}

function writeDraft() {
  pendingWrite = undefined;
  let isWritten = false;
  try {
    isWritten = writeKey(
      CREATOR_DRAFT_KEY,
      JSON.stringify(draftOf(readDetailsForm(), creator.editingId, creator.rows)),
    );
  } catch (error) {
    console.error("The draft could not be written:", error);
  }
  if (!isWritten && creator.hasUnsavedChanges) setCreatorStatus("⚠️ Could not save draft");
}

export function removeCreatorDraft() {
  clearTimeout(pendingWrite);
  pendingWrite = undefined;
  removeKey(CREATOR_DRAFT_KEY);
}

export function markCreatorSaved() {
  creator.hasUnsavedChanges = false;
  removeCreatorDraft();
}
