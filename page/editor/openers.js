/** The three ways into the editor. Each replaces whatever the editor held: leaving it was guarded already. */
import { reasonOf } from "../base/failure.js";
import { counted, textOf } from "../base/text.js";
import { isCoverElsewhere } from "../library/cover-art.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";
import { updateCreatorCardPreview } from "./card-preview.js";
import { fillDetailsForm } from "./details-form.js";
import { markCreatorSaved, removeCreatorDraft, saveCreatorDraft } from "./draft.js";
import { addCreatorRow, renderCreatorRows } from "./question-grid.js";
import { rowFromStored } from "./rows.js";
import { clearCreatorTempUrls, creator, revokeIfTemporary } from "./state.js";
import { setCreatorStatus } from "./status.js";
import { switchCreatorTab } from "./tabs.js";

const REFUSED_OFFICIAL = "Official KettleQuarry packs cannot be edited or copied.";

/** Lets go of what the previous opening picked, and starts a session that an older save leaves alone. */
function startSession() {
  clearCreatorTempUrls();
  revokeIfTemporary(creator.coverUrl);
  creator.session += 1;
}

/** @param {string} status */
function showEditor(status) {
  switchCreatorTab("details");
  updateCreatorCardPreview();
  setCreatorStatus(status);
  window.AppRouter.navigate("creator");
}

/** @param {QuizPack} pack */
function takeCover(pack) {
  creator.coverFile = null;
  creator.coverPath = typeof pack.coverImage === "string" && pack.coverImage ? pack.coverImage : null;
  const shown = pack.resolvedCoverImage || (typeof pack.coverImage === "string" ? pack.coverImage : "");
  creator.coverUrl = shown && !isCoverElsewhere(shown) ? shown : null;
}

/**
 * The pack's questions as rows. An entry that is no question at all (a hand-edited file, an older version) is left
 * out, as the game leaves it out, and the user is told.
 * @param {QuizPack} pack
 */
function rowsOf(pack) {
  const stored = /** @type {unknown[]} */ (Array.isArray(pack.questions) ? pack.questions : []);
  const questions = /** @type {QuizQuestion[]} */ (stored.filter((entry) => entry instanceof Object));
  const leftOut = stored.length - questions.length;
  if (leftOut > 0) showToast(`${counted(leftOut, "unreadable question")} left out.`);
  return questions.map(rowFromStored);
}

export function openCreatorNew() {
  startSession();
  Object.assign(creator, {
    editingId: null,
    sourceQuizId: null,
    rows: [],
    coverFile: null,
    coverUrl: null,
    coverPath: null,
  });
  fillDetailsForm({});
  el.creatorCoverImageInput.value = "";
  removeCreatorDraft();
  addCreatorRow();
  markCreatorSaved();
  renderCreatorRows();
  showEditor("✏️ New pack — configure details & add questions");
}

/**
 * @param {unknown} quizId
 * @param {string} noIdText
 * @param {(pack: QuizPack) => boolean} isRefused
 */
async function readPack(quizId, noIdText, isRefused) {
  if (typeof quizId !== "string") {
    showToast(noIdText);
    return null;
  }
  const pack = await window.quizStorage.getQuiz(quizId).catch((failure) => {
    console.error("The pack could not be read:", failure);
    showToast(reasonOf(failure) || "Quiz pack not found.");
    return undefined;
  });
  if (pack === undefined) return null;
  if (!pack) showToast("Quiz pack not found.");
  else if (isRefused(pack)) showToast(REFUSED_OFFICIAL);
  else return pack;
  return null;
}

/** @param {unknown} quizId */
export async function openCreatorEdit(quizId) {
  const pack = await readPack(
    quizId,
    "No quiz selected to edit.",
    (p) => p.isReadonly === true || p.source === "bundled",
  );
  if (!pack) return;
  startSession();
  markCreatorSaved();
  Object.assign(creator, { editingId: quizId, sourceQuizId: null, rows: rowsOf(pack) });
  takeCover(pack);
  fillDetailsForm({ ...pack, packId: quizId });
  el.creatorCoverImageInput.value = "";
  renderCreatorRows();
  showEditor(`✏️ Editing "${textOf(pack.name)}"`);
}

/** @param {unknown} quizId */
export async function openCreatorCopy(quizId) {
  const pack = await readPack(quizId, "No quiz selected to copy.", (p) => p.source === "bundled");
  if (!pack) return;
  startSession();
  Object.assign(creator, { editingId: null, sourceQuizId: quizId, rows: rowsOf(pack) });
  takeCover(pack);
  fillDetailsForm({ ...pack, name: `${textOf(pack.name)}-COPY`, packId: "", packVersion: "" });
  el.creatorCoverImageInput.value = "";
  renderCreatorRows();
  saveCreatorDraft();
  showEditor(`📋 Copied "${textOf(pack.name)}" — click Save to save as new pack`);
}
