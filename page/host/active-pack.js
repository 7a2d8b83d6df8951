import { textOf } from "../base/text.js";
import { DEFAULT_PACK_ID, readActivePackId, writeActivePackId } from "../packs/active-pack-id.js";
import { formatQuizName } from "../packs/quiz-name.js";
import { AUTO_THEME, updateTheme } from "../themes/theme.js";
import { el } from "../ui/elements.js";
import { showPackDetails, updateQuizMetadataUI } from "./setup-screen.js";
import { game } from "./state.js";

/**
 * Makes a pack the active pack and fills the setup screen with it. An id that no pack has changes nothing.
 * @param {string} packId
 */
export async function loadQuizPackById(packId) {
  const pack = packId ? await window.quizStorage.getQuiz(packId) : null;
  if (!pack) return;
  writeActivePackId(packId);
  setActiveQuiz(textOf(pack.name), pack.questions);
  showPackDetails({ ...pack, id: packId });
  el.themeSelect.value = AUTO_THEME;
  await updateTheme();
}

/** Takes up the pack of the last run; the built-in one stands in for a pack that is gone or unreadable. */
export async function loadActivePack() {
  const storedPack = await window.quizStorage.getQuiz(readActivePackId()).catch((error) => {
    console.error("The active pack could not be read:", error);
    return null;
  });
  const pack = storedPack ?? (await window.quizStorage.getQuiz(DEFAULT_PACK_ID));
  if (!pack) return;
  if (pack.source === "local") registerCustomQuiz(textOf(pack.name), pack.questions);
  else setActiveQuiz(textOf(pack.name), pack.questions);
  showPackDetails(pack);
}

/**
 * The user's own packs may be named after the file that they came from.
 * @param {string} name
 * @param {unknown} quizQuestions
 */
function registerCustomQuiz(name, quizQuestions) {
  setActiveQuiz(formatQuizName(name), quizQuestions);
}

/**
 * @param {string} name
 * @param {unknown} quizQuestions As stored: a pack placed in the library by hand may hold anything.
 */
function setActiveQuiz(name, quizQuestions) {
  const questions = Array.isArray(quizQuestions) ? quizQuestions.filter((entry) => entry instanceof Object) : [];
  // A load that ends during a preview takes effect when the preview does.
  if (game.isPreviewMode) game.prevQuestionsStore = questions;
  else game.questions = questions;
  game.currentQuizName = name || "Quiz";
  updateQuizMetadataUI();
}
