/** Binds the editor's controls, once, when the host script loads. */
import { el } from "../ui/elements.js";
import { updateCreatorCardPreview } from "./card-preview.js";
import { openCreatorCoverPicker, removeCover, takePickedCover } from "./cover.js";
import { importCSVToEditor } from "./csv-loading.js";
import { detailsFields } from "./details-form.js";
import { saveCreatorDraft } from "./draft.js";
import { pickRowMedia, testRowMedia } from "./media.js";
import { startPreviewMode } from "./preview.js";
import { addCreatorRow, cardOf, deleteCreatorRow, fitAnswerToType, showTypeControls } from "./question-grid.js";
import { answerControlOf, storeField } from "./row-fields.js";
import { exportCreatorPack, finalizeCreatorQuiz } from "./saving.js";
import { creator } from "./state.js";
import { dismissCreatorStatus } from "./status.js";
import { switchCreatorTab } from "./tabs.js";
import { guardUnload } from "./unsaved-changes.js";

/** @param {Element} element */
const indexOf = (element) => Number(/** @type {HTMLElement} */ (element).dataset.index);

/** @type {Record<string, (index: number) => void>} By the `data-action` of a card's button. */
const ROW_ACTIONS = {
  preview: startPreviewMode,
  delete: deleteCreatorRow,
  browse: (index) => {
    const input = /** @type {HTMLInputElement | null | undefined} */ (
      cardOf(index)?.querySelector(".creator-media-input")
    );
    if (!input) return;
    input.value = "";
    input.click();
  },
  "test-media": testRowMedia,
};

/** @param {Event} event an input or a change in the question list */
function editRow(event) {
  const control = /** @type {HTMLInputElement | HTMLSelectElement} */ (event.target);
  if (control.dataset.action === "pick-media") {
    if (event.type === "change") pickRowMedia(indexOf(control), /** @type {HTMLInputElement} */ (control));
    return;
  }
  const field = control.dataset.field;
  const row = creator.rows[indexOf(control)];
  if (!field || !row) return;
  // A text field that loses the focus to the type list reports its change after the type has changed.
  if (control.dataset.for && control.dataset.for !== answerControlOf(row)) return;
  storeField(row, field, control.value);
  if (field === "type") {
    fitAnswerToType(row);
    showTypeControls(indexOf(control));
  }
  saveCreatorDraft();
}

/** @param {MouseEvent} event */
function pressRowButton(event) {
  const control = /** @type {HTMLElement | null} */ (
    /** @type {Element} */ (event.target).closest("button[data-action]")
  );
  const action = control && ROW_ACTIONS[control.dataset.action ?? ""];
  if (control && action) action(indexOf(control));
}

/** @param {MouseEvent} event */
function pressCardPreview(event) {
  const target = /** @type {Element} */ (event.target).closest("[data-action]");
  const action = target?.getAttribute("data-action");
  if (action === "play-now") finalizeCreatorQuiz(true);
  if (action === "pick-cover") openCreatorCoverPicker();
}

export function bindEditor() {
  el.creatorBackToStudioBtn.addEventListener("click", () => window.AppRouter.navigate("studioLibrary"));
  el.tabBtnDetails.addEventListener("click", () => switchCreatorTab("details"));
  el.tabBtnQuestions.addEventListener("click", () => switchCreatorTab("questions"));
  el.creatorStatusDismissBtn.addEventListener("click", dismissCreatorStatus);

  el.creatorHeaderFinalizeBtn.addEventListener("click", () => finalizeCreatorQuiz(false));
  el.creatorFinalizeQuiz.addEventListener("click", () => finalizeCreatorQuiz(false));
  el.creatorHeaderPlayBtn.addEventListener("click", () => finalizeCreatorQuiz(true));
  el.creatorHeaderExportBtn.addEventListener("click", () => exportCreatorPack());

  for (const field of Object.values(detailsFields())) {
    for (const kind of ["input", "change"]) {
      field.addEventListener(kind, () => {
        updateCreatorCardPreview();
        saveCreatorDraft();
      });
    }
  }
  el.creatorChooseCoverBtn.addEventListener("click", openCreatorCoverPicker);
  el.creatorRemoveCoverBtn.addEventListener("click", removeCover);
  el.creatorCoverImageInput.addEventListener("change", takePickedCover);
  el.creatorCardPreviewContainer.addEventListener("click", pressCardPreview);
  // A cover that cannot be loaded shows as none.
  el.creatorCardPreviewContainer.addEventListener(
    "error",
    ({ target }) => target instanceof HTMLImageElement && target.remove(),
    true,
  );

  el.creatorImportCSV.addEventListener("change", importCSVToEditor);
  el.creatorAddQuestion.addEventListener("click", () => {
    addCreatorRow();
    updateCreatorCardPreview();
  });
  el.creatorQuestionList.addEventListener("input", editRow);
  el.creatorQuestionList.addEventListener("change", editRow);
  el.creatorQuestionList.addEventListener("click", pressRowButton);

  window.addEventListener("beforeunload", guardUnload);
}
