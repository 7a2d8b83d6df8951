/** The live poster card of the Quiz Details tab, and the counts in the editor's header. */
import { countLabel, PLAY_SYMBOL, posterBadges, posterBody, posterMetaBar } from "../library/poster-card.js";
import { countsOf } from "../packs/counts.js";
import { el } from "../ui/elements.js";
import { html, render } from "../ui/html.js";
import { DEFAULT_CATEGORY } from "./rows.js";
import { creator } from "./state.js";

const DESCRIPTION_LIMIT = 500;

/**
 * @param {string | null} cover
 * @param {string} name
 */
function coverArea(cover, name) {
  const tip = cover ? "Click to change cover artwork" : "Click to add cover artwork";
  const picture = cover
    ? html`<img src="${cover}" alt="${name}">`
    : html`<div class="creator-cover-empty"><span aria-hidden="true">🖼️</span><span>Click to select artwork</span></div>`;
  return html`<div class="poster-cover-container creator-cover-area" data-action="pick-cover" title="${tip}">
    ${picture}
    ${posterBadges({ category: el.creatorCategory.value.trim() || DEFAULT_CATEGORY, difficulty: el.creatorDifficulty.value || "Easy" })}
    <button class="creator-cover-change" type="button" data-action="pick-cover" title="Change Cover Image">📷 Change Image</button>
  </div>`;
}

export function updateCreatorCardPreview() {
  const name = el.creatorQuizName.value.trim() || "My Quiz Pack";
  const counts = countsOf({ questions: creator.rows });

  el.creatorHeaderPackTitle.textContent = name;
  el.creatorDescCounter.textContent = `${el.creatorDescription.value.length}/${DESCRIPTION_LIMIT}`;
  el.creatorQuestionsBadge.textContent = `(${counts.questionCount})`;

  render(
    el.creatorCardPreviewContainer,
    html`<article class="poster-card creator-poster">
      ${coverArea(creator.coverUrl, name)}
      ${posterBody({ title: name, description: el.creatorDescription.value.trim() })}
      ${posterMetaBar(countLabel(counts), "👥 Custom")}
      <div class="poster-action-bar">
        <button class="poster-play" type="button" data-action="play-now" title="Save and play quiz">${PLAY_SYMBOL} Play Now</button>
        <button class="poster-tool" type="button" data-action="pick-cover">📷 Change Cover</button>
      </div>
    </article>`,
  );
}
