/** Saving and exporting the pack in the editor. One of them runs at a time. */
import { reasonOf } from "../base/failure.js";
import { textOf } from "../base/text.js";
import { freshPackId } from "../importing/pack-names.js";
import { showKettleQuarryConfirm } from "../ui/confirm.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";
import { readDetailsForm } from "./details-form.js";
import { markCreatorSaved } from "./draft.js";
import { updatePackActionButtons } from "./hooks.js";
import { refusalOf } from "./pack-checks.js";
import { mediaSourceOf, packRecord, storePack } from "./pack-record.js";
import { scrollToCard } from "./question-grid.js";
import { clearCreatorTempUrls, creator } from "./state.js";
import { setCreatorStatus } from "./status.js";
import { switchCreatorTab } from "./tabs.js";

/** @typedef {import("./pack-checks.js").Refusal} Refusal */
/** @typedef {import("./pack-checks.js").StoringAction} StoringAction */

/** @typedef {import("./pack-record.js").StorePlan} StorePlan */

/** What the editor is when a save begins, to tell afterwards what the save covered. */
const snapshot = () => ({
  session: creator.session,
  editCount: creator.editCount,
  packIdField: el.creatorPackId.value,
});

const storingButtons = () => [
  el.creatorHeaderFinalizeBtn,
  el.creatorHeaderPlayBtn,
  el.creatorHeaderExportBtn,
  el.creatorFinalizeQuiz,
];

/**
 * A second click while a save runs would store a new pack twice, so it does nothing.
 * @param {() => Promise<boolean>} job
 */
async function exclusively(job) {
  if (creator.isStoring) return false;
  creator.isStoring = true;
  for (const button of storingButtons()) button.disabled = true;
  try {
    return await job();
  } finally {
    creator.isStoring = false;
    for (const button of storingButtons()) button.disabled = false;
  }
}

/** @param {HTMLElement} field */
function focusDetailsField(field) {
  switchCreatorTab("details");
  field.focus();
}

/** @param {Refusal} refusal */
function showRefusal({ message, rowIndex, field }) {
  setCreatorStatus(message);
  if (rowIndex !== undefined) {
    switchCreatorTab("questions");
    scrollToCard(rowIndex);
  }
  if (field === "packVersion") focusDetailsField(el.creatorPackVersion);
  if (field === "packId") focusDetailsField(el.creatorPackId);
}

/**
 * Checks the pack and builds what storage takes, from the editor as it is at the click.
 * @param {StoringAction} action
 */
function prepare(action) {
  const form = readDetailsForm();
  const refusal = refusalOf({ rows: creator.rows, packVersion: form.packVersion, packId: form.packId }, action);
  if (refusal) {
    showRefusal(refusal);
    return null;
  }
  const knownTarget = form.packId || creator.editingId;
  // Without a known target the pack is new, and its media can only come from the pack it copies.
  const mediaSource = mediaSourceOf(creator, knownTarget ?? "");
  const cover = { file: creator.coverFile, url: creator.coverUrl, path: creator.coverPath };
  return { knownTarget, record: packRecord(form, creator.rows, cover, { action, mediaSource }) };
}

/**
 * A Pack ID that names another of the user's packs replaces it only when the user says so. Built-in and official
 * packs are refused by storage.
 * @param {string | null} knownTarget
 * @param {PackData} record
 * @returns {Promise<StorePlan | null>} null when the user keeps the other pack
 */
async function planStore(knownTarget, record) {
  const listing = await window.quizStorage.listQuizzes();
  const targetId = knownTarget ?? freshPackId(listing);
  const other = targetId === creator.editingId ? undefined : listing.get(targetId);
  const isOtherEditable = other !== undefined && other.source === "local" && other.isReadonly !== true;
  if (isOtherEditable) {
    const name = textOf(other.name) || targetId;
    const isReplacing = await showKettleQuarryConfirm({
      title: "Replace another pack?",
      message: `The Pack ID "${targetId}" belongs to your pack "${name}". Saving under it replaces that pack, with its questions and media, by this one.`,
      confirmText: "Replace that pack",
      cancelText: "Cancel",
    });
    if (!isReplacing) {
      setCreatorStatus(
        `⚠️ Not saved: the Pack ID "${targetId}" belongs to "${name}". Choose another Pack ID to keep both.`,
      );
      focusDetailsField(el.creatorPackId);
      return null;
    }
  }
  const movesFrom = creator.editingId !== null && creator.editingId !== targetId ? creator.editingId : null;
  return { targetId, movesFrom, record };
}

/**
 * Plans where the prepared pack goes and stores it there.
 * @param {NonNullable<ReturnType<typeof prepare>>} prepared
 * @returns {Promise<StorePlan | null>} null when the user keeps the other pack, and nothing is stored
 */
async function planAndStore({ knownTarget, record }) {
  const plan = await planStore(knownTarget, record);
  if (plan) await storePack(window.quizStorage, plan);
  return plan;
}

/**
 * Binds the editor to the stored pack. Edits made while the save ran stay unsaved.
 * @param {StorePlan} plan
 * @param {ReturnType<typeof snapshot>} before
 * @returns {boolean} whether the editor holds exactly what was stored
 */
function bindToStored({ targetId }, before) {
  creator.editingId = targetId;
  creator.sourceQuizId = null;
  if (el.creatorPackId.value === before.packIdField) el.creatorPackId.value = targetId;
  const isCurrent = creator.editCount === before.editCount;
  if (isCurrent) markCreatorSaved();
  window.refreshCustomPacksDropdown?.();
  updatePackActionButtons();
  return isCurrent;
}

/**
 * Saves the pack; with `redirectToSetup`, then opens it on the setup screen.
 * @param {boolean} [redirectToSetup]
 * @returns {Promise<boolean>} whether it was saved
 */
export function finalizeCreatorQuiz(redirectToSetup = false) {
  return exclusively(async () => {
    const prepared = prepare("save");
    if (!prepared) return false;
    const before = snapshot();
    /** @type {StorePlan | null} */
    let plan;
    try {
      plan = await planAndStore(prepared);
      if (!plan) return false;
    } catch (failure) {
      const reason = reasonOf(failure) || "The quiz could not be saved.";
      if (before.session === creator.session) setCreatorStatus(`❌ Save failed: ${reason}`);
      showToast(`Save failed: ${reason}`);
      return false;
    }
    const name = textOf(plan.record.name);
    if (before.session !== creator.session) {
      showToast(`"${name}" saved successfully!`);
      return true;
    }
    const isCurrent = bindToStored(plan, before);
    setCreatorStatus(isCurrent ? "✓ All changes saved" : "● Unsaved changes");
    if (redirectToSetup && isCurrent) {
      clearCreatorTempUrls();
      window.AppRouter.navigate("setup");
      await window.loadQuizPackById(plan.targetId);
      showToast(`"${name}" saved — ready to play!`);
    } else {
      showToast(`"${name}" saved successfully!`);
    }
    return true;
  });
}

/**
 * Saves the pack, then writes it as a package where the user chooses.
 * @returns {Promise<boolean>} whether the package was written
 */
export function exportCreatorPack() {
  return exclusively(async () => {
    const prepared = prepare("export");
    if (!prepared) return false;
    const before = snapshot();
    /** @param {string} text */
    const report = (text) => before.session === creator.session && setCreatorStatus(text);
    setCreatorStatus("⏳ Saving and packaging...");
    /** @type {StorePlan | null} */
    let plan;
    try {
      plan = await planAndStore(prepared);
      if (!plan) return false;
    } catch (failure) {
      report(`❌ Export failed: ${reasonOf(failure)}`);
      return false;
    }
    if (before.session === creator.session) bindToStored(plan, before);
    try {
      const isWritten = (await window.quizStorage.exportKQQuiz(plan.targetId)) === true;
      report(isWritten ? "✅ Pack exported successfully!" : "Export cancelled — quiz changes were saved.");
      return isWritten;
    } catch (failure) {
      report(`❌ Export failed: ${reasonOf(failure)}`);
      return false;
    }
  });
}
