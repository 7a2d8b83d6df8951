/** The pieces that every pack card is made of: in the library, in the catalogue and in the editor. */
import { counted, textOf } from "../base/text.js";
import { countsOf } from "../packs/counts.js";
import { html } from "../ui/html.js";

export const PLAY_SYMBOL = html`<svg class="play-symbol" viewBox="0 0 12 12" aria-hidden="true">
  <path d="M2.5 1v10l8.5-5z"/>
</svg>`;

/**
 * A stored count as it may be shown: a whole number that is not negative, or nothing. A registry edited by hand may
 * hold anything there.
 * @param {unknown} value
 */
function storedCount(value) {
  const count = typeof value === "string" && /^\d+$/.test(value.trim()) ? Number(value) : value;
  return typeof count === "number" && Number.isSafeInteger(count) && count >= 0 ? count : undefined;
}

/**
 * "50 Questions (5 Rounds)": from the questions when the record has them, else from the counts it stored.
 * @param {{ questions?: unknown, questionCount?: unknown, roundCount?: unknown }} pack
 */
export function countLabel(pack) {
  const counts = Array.isArray(pack.questions)
    ? countsOf({ questions: pack.questions })
    : { questionCount: storedCount(pack.questionCount), roundCount: storedCount(pack.roundCount) || undefined };
  if (counts.questionCount === undefined) return "N/A Questions";
  const rounds = counts.roundCount === undefined ? "" : ` (${counted(counts.roundCount, "Round")})`;
  return counted(counts.questionCount, "Question") + rounds;
}

/**
 * The pills over a cover's corner; an empty value has none.
 * @param {{ category?: unknown, difficulty?: unknown }} pack
 */
export function posterBadges({ category, difficulty }) {
  return html`<div class="poster-cover-badges">
    ${textOf(category) && html`<span class="poster-badge category">🌐 ${category}</span>`}
    ${textOf(difficulty) && html`<span class="poster-badge difficulty">📶 ${difficulty}</span>`}
  </div>`;
}

/** @param {{ title: string, description: unknown, logoText?: string }} body With `logoText` it has the maker's logo. */
export function posterBody({ title, description, logoText }) {
  const summary = textOf(description) || "No description provided.";
  return html`<div class="poster-card-body">
    <div class="poster-title-row">
      <h4 title="${title}">${title}</h4>
      ${logoText && html`<img class="poster-official-logo" src="assets/logo-dark.png" alt="${logoText}">`}
    </div>
    <p title="${summary}">${summary}</p>
  </div>`;
}

/**
 * @param {string} counts
 * @param {string} kind
 */
export const posterMetaBar = (counts, kind) =>
  html`<div class="poster-meta-bar"><span>❓ ${counts}</span><span>${kind}</span></div>`;
