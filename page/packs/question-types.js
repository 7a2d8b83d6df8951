/** @type {readonly QuestionType[]} */
const QUESTION_TYPES = ["text", "image", "music", "mc"];

/** @type {readonly OptionLetter[]} */
export const OPTION_LETTERS = ["A", "B", "C", "D"];

/**
 * @param {unknown} value
 * @returns {value is QuestionType}
 */
export const isQuestionType = (value) => QUESTION_TYPES.some((type) => type === value);

/**
 * @param {unknown} value
 * @returns {value is OptionLetter}
 */
export const isOptionLetter = (value) => OPTION_LETTERS.some((letter) => letter === value);
