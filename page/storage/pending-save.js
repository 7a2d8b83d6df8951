import { removeRunTimeFieldsOfPack } from "./pack-records.js";

/**
 * A place in a pack that refers to a picture or a sound: its cover, or one question.
 *
 * @typedef {object} MediaSlot
 * @property {"cover" | "question"} role
 * @property {string} reference
 * @property {File | null | undefined} pickedFile to be stored in place of what `reference` names
 */

/**
 * A save in progress. It works on a copy, so that after a failure the caller still has its picked files to try again.
 */
export class PendingSave {
  /** @type {MediaSlot[]} The cover, then the questions. The driver sets each `reference` to what it stored. */
  slots;
  #given;
  #copy;

  /** @param {PackData} packData */
  constructor(packData) {
    this.#given = { pack: packData, questions: [...packData.questions] };
    const questions = packData.questions.map((question) => ({ ...question }));
    this.#copy = { pack: { ...packData, questions }, questions };
    this.slots = [
      { role: "cover", reference: packData.coverImage ?? "", pickedFile: packData._tempCoverFile },
      ...questions.map(
        ({ media, _tempFile }) =>
          /** @type {MediaSlot} */ ({ role: "question", reference: media, pickedFile: _tempFile }),
      ),
    ];
  }

  /** The pack to store: with the slots' references, and without run-time fields. */
  storedForm() {
    this.#settle(this.#copy);
    return this.#copy.pack;
  }

  /** Brings the caller's pack data into the stored form too. */
  finish() {
    this.#settle(this.#given);
  }

  /** @param {{pack: PackData, questions: QuizQuestion[]}} target */
  #settle({ pack, questions }) {
    const [cover, ...questionSlots] = this.slots;
    pack.coverImage = cover.reference;
    for (const [index, question] of questions.entries()) question.media = questionSlots[index].reference;
    removeRunTimeFieldsOfPack(pack);
  }
}
