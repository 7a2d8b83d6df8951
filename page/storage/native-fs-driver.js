import { isSafePackId, namesPackFolder } from "../packs/pack-id.js";
import { BrowserStorageDriver } from "./browser-driver.js";
import { ensureFolder } from "./files.js";
import { installPack } from "./install-transaction.js";
import { deletePackFolder, settleInterruptedChanges, writeSavedPack } from "./interrupted-changes.js";
import { indentedJson, JsonLayout } from "./json.js";
import { isInMediaFolder } from "./media-reference.js";
import { migrateToPackFolders } from "./migrations.js";
import { NativeFsApi } from "./native-fs-api.js";
import {
  mediaFolder,
  packFolder,
  QUIZZES_FOLDER,
  readQuizFile,
  requireSafePackId,
  writeQuizFile,
} from "./pack-folder.js";
import { copyMedia, pruneMedia, storeMedia } from "./pack-media.js";
import { manifestOf, markedOfficial, metadataOf } from "./pack-records.js";
import { exportPackage } from "./package-export.js";
import { installPackage } from "./package-install.js";
import { PendingSave } from "./pending-save.js";
import { _readRegistry, registerUnlistedPacks, removeRegistryEntry, writeRegistry } from "./registry.js";
import { storedFileUrl } from "./stored-file-url.js";

/**
 * Puts together, apart from the library, a pack that takes another pack's media into the place of a stored pack. The
 * stored pack's own files would otherwise stand in for copied ones of the same name, and it must stay whole until the
 * new pack is.
 *
 * @param {NativeFsApi} api
 * @param {string} folder empty
 * @param {string} id
 * @param {string} sourceId
 * @param {PendingSave} save
 * @returns {Promise<PackRegistryEntry>}
 */
async function assembleReplacement(api, folder, id, sourceId, save) {
  await copyMedia(api, sourceId, folder, save.slots);
  await storeMedia(api, folder, save.slots);
  const pack = save.storedForm();
  const metadata = metadataOf(pack);
  await api.writeTextFile(`${folder}/quiz.json`, indentedJson({ ...metadata, questions: pack.questions }));
  await api.writeTextFile(`${folder}/manifest.json`, indentedJson(manifestOf(id, metadata)));
  await pruneMedia(api, folder, save.slots);
  return { id, ...metadata, source: "local" };
}

/**
 * Keeps the packs as files below the app-local-data directory: `library.json`, and a folder for each pack.
 *
 * @implements {StorageDriver}
 */
export class NativeFsStorageDriver {
  /** Opened only by the migration of the packs that earlier versions kept there. */
  browserFallback = new BrowserStorageDriver();
  #bridge;

  /** @param {NativeBridge} bridge */
  constructor(bridge) {
    this.#bridge = bridge;
    this.api = new NativeFsApi(bridge);
  }

  async init() {
    await this.api.init();
    await ensureFolder(this.api, QUIZZES_FOLDER);
    try {
      await settleInterruptedChanges(this.api);
      await registerUnlistedPacks(this.api);
    } catch (error) {
      console.error("Failed to repair the library after an interruption:", error);
    }
    await migrateToPackFolders(this.browserFallback, this);
  }

  async listQuizzes() {
    const registry = await _readRegistry(this.api);
    for (const [id, entry] of registry) this.#resolveCover(id, entry);
    return registry;
  }

  /**
   * @param {string} id
   * @returns {Promise<QuizPack | null>}
   */
  async getQuiz(id) {
    try {
      const quiz = await readQuizFile(this.api, id);
      if (!quiz) return null;
      const questions = quiz.questions.map((question) => {
        const resolvedMedia = this.#urlOf(id, question?.media);
        return resolvedMedia ? { ...question, resolvedMedia } : question;
      });
      const entry = (await _readRegistry(this.api)).get(id);
      // A package's quiz.json is kept as it came, so it may hold an id of its own; the folder's name is the pack's.
      /** @type {QuizPack} */
      const pack = Object.assign({ id, source: "local" }, quiz, entry, { id, questions });
      this.#resolveCover(id, pack);
      return pack;
    } catch (error) {
      console.error(`Failed to load quiz ${id}:`, error);
      return null;
    }
  }

  /**
   * Media files are only added until the new questions and the new entry are in place, so wherever a save stops, the
   * pack has every file that it names.
   *
   * @param {string} id
   * @param {PackData} packData
   */
  async saveQuiz(id, packData) {
    const { api } = this;
    requireSafePackId(id);
    const save = new PendingSave(packData);
    await settleInterruptedChanges(api);

    const sourceId = packData._copyMediaFromQuizId;
    const copiesFrom = sourceId && sourceId !== id ? sourceId : null;
    const hasMediaToCopy = copiesFrom !== null && (await api.exists(mediaFolder(copiesFrom)));
    if (copiesFrom !== null && hasMediaToCopy && (await _readRegistry(api)).has(id)) {
      await installPack(api, id, (folder) => assembleReplacement(api, folder, id, copiesFrom, save));
      save.finish();
      return;
    }

    await ensureFolder(api, packFolder(id));
    if (copiesFrom) await copyMedia(api, copiesFrom, packFolder(id), save.slots);
    await storeMedia(api, packFolder(id), save.slots);

    const pack = save.storedForm();
    const metadata = metadataOf(pack);
    await writeSavedPack(
      api,
      { ...metadata, questions: pack.questions },
      { id, ...metadata, source: "local" },
      manifestOf(id, metadata),
    );
    await pruneMedia(api, packFolder(id), save.slots);
    save.finish();
  }

  /** @param {string} id */
  async deleteQuiz(id) {
    await settleInterruptedChanges(this.api);
    if (isSafePackId(id)) await deletePackFolder(this.api, id);
    await removeRegistryEntry(this.api, id);
  }

  /**
   * @param {string} id
   * @param {string | null} packVersion
   */
  async markOfficialPack(id, packVersion) {
    const { api } = this;
    await settleInterruptedChanges(api);
    const registry = await _readRegistry(api);
    const entry = registry.get(id);
    if (!entry) return false;
    await writeRegistry(api, registry.set(id, markedOfficial(entry, packVersion)), JsonLayout.indented);

    const quiz = isSafePackId(id) && (await readQuizFile(api, id));
    if (quiz) await writeQuizFile(api, id, markedOfficial(quiz, packVersion));
    return true;
  }

  /** @param {string} id */
  async exportKQQuiz(id) {
    if (!window.fflate) throw new Error("fflate library not loaded");
    const pack = await this.getQuiz(id);
    if (!pack) throw new Error("Quiz not found");
    return exportPackage(this.#bridge, this.api, id, pack);
  }

  /**
   * @param {string | null} id
   * @param {PackageFiles} files
   * @param {string} name
   * @param {InstallOptions} options
   */
  async saveKQQuizFromFiles(id, files, name, options) {
    await settleInterruptedChanges(this.api);
    return installPackage(this.api, id, files, name, options);
  }

  /**
   * @param {string} id
   * @param {unknown} reference
   */
  #urlOf(id, reference) {
    const isStoredFile = namesPackFolder(id) && isInMediaFolder(reference);
    return isStoredFile ? storedFileUrl(this.api.appDataPath, id, reference) : undefined;
  }

  /**
   * @param {string} id
   * @param {QuizPack | PackRegistryEntry} record
   */
  #resolveCover(id, record) {
    const url = this.#urlOf(id, record.coverImage);
    if (url) record.resolvedCoverImage = url;
  }
}
