import { counted, textOf } from "../base/text.js";
import { el } from "../ui/elements.js";
import { html, render } from "../ui/html.js";
import { game, roundQuestions, totalRounds } from "./state.js";

/** @param {string | null} url */
export function showCover(url) {
  if (url) el.setupCoverImg.src = url;
  else el.setupCoverImg.removeAttribute("src");
  el.setupCoverImg.hidden = !url;
  el.setupCoverPlaceholder.hidden = Boolean(url);
}

/**
 * Shows what the active pack says about itself.
 * @param {QuizPack} pack
 */
export function showPackDetails(pack) {
  el.quizName.textContent = game.currentQuizName;
  el.setupQuizTitle.textContent = game.currentQuizName;
  el.setupQuizDesc.textContent = textOf(pack.description);
  el.setupBadgeCategory.textContent = `🌐 ${textOf(pack.category) || "General"}`;
  el.setupBadgeDifficulty.textContent = `📶 ${textOf(pack.difficulty) || "Medium"}`;
  el.setupBadgeAudience.textContent = `👥 ${textOf(pack.audience) || "General"}`;
  showCover(window.getCoverArtUrl?.(pack) ?? null);
}

/** Redraws everything that counts the questions, on the setup, welcome and answers screens. */
export function updateQuizMetadataUI() {
  const questionCount = game.questions.length;
  const rounds = Array.from({ length: totalRounds() }, (_, round) => round);

  el.setupBadgeQuestions.textContent = `❓ ${questionCount} Qs`;
  const extent = `${counted(questionCount, "question")} across ${counted(rounds.length || 1, "round")}`;
  el.source.textContent = `${game.currentQuizName} loaded — ${extent}`;
  el.presenterQuizDescription.textContent =
    `Grab your answer sheets and form your teams! Get ready for ${questionCount} questions across ` +
    `${counted(rounds.length, "round")}. Answers will stay hidden until the end of each round.`;

  const cells = rounds.map(roundCell);
  render(el.setupRoundPreview, cells);
  render(el.welcomeRoundPreview, cells);
  render(el.reviewControls, rounds.map(reviewButton));
}

/** @param {number} round */
const roundCell = (round) =>
  html`<div><strong>${roundQuestions(round).length}</strong><span>Round ${round + 1}</span></div>`;

/** @param {number} round */
const reviewButton = (round) =>
  html`<button class="button secondary" type="button" data-review-round="${round}">Round ${round + 1} Answers</button>`;
