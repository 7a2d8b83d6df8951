/** The one editor. Opening it again replaces everything. */

export const creator = {
  /** @type {string | null} The stored pack that the editor is bound to; null for a new pack and an unsaved copy. */
  editingId: null,
  /** @type {string | null} The pack that an unsaved copy was made from, whose media its first save copies. */
  sourceQuizId: null,
  hasUnsavedChanges: false,
  /** @type {QuizQuestion[]} */
  rows: [],
  /** @type {File | null} A cover picked and not yet saved. */
  coverFile: null,
  /** @type {string | null} What the card shows as cover. */
  coverUrl: null,
  /** @type {string | null} The stored "media/…" cover of the pack that was opened; null once another is chosen. */
  coverPath: null,

  /** Counts the edits, so that a save can tell whether the editor still holds what it stored. */
  editCount: 0,
  /** Counts the openings, so that a save that ends after the editor was opened anew leaves the new pack alone. */
  session: 0,
  /** A save or an export is running; a second one waits for nothing and does nothing. */
  isStoring: false,
};

/** Lets go of the rows' picked files and their temporary URLs. */
export function clearCreatorTempUrls() {
  for (const row of creator.rows) {
    if (row._tempObjectUrl) URL.revokeObjectURL(row._tempObjectUrl);
    delete row._tempObjectUrl;
    delete row._tempFile;
  }
}

/** @param {string | null} url */
export function revokeIfTemporary(url) {
  if (url?.startsWith("blob:")) URL.revokeObjectURL(url);
}
