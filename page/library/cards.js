import { textOf } from "../base/text.js";
import { elementOf, html } from "../ui/html.js";
import { getCoverArtUrl } from "./cover-art.js";
import { countLabel, PLAY_SYMBOL, posterBadges, posterBody, posterMetaBar } from "./poster-card.js";

/** @typedef {(quiz: PackRegistryEntry) => void} PackAction */

/** @type {Record<PackSource, { label: string, logoText?: string, deleteTip?: string }>} */
const KINDS = {
  local: { label: "Custom", deleteTip: "Delete Pack" },
  bundled: { label: "Built-in", logoText: "KettleQuarry Trivia and Quiz Systems" },
  official: { label: "Official", logoText: "KettleQuarry Trivia and Quiz Systems", deleteTip: "Remove from Library" },
};

/** @param {PackRegistryEntry} quiz */
const kindOf = ({ source }) => (source === "local" || source === "bundled" ? KINDS[source] : KINDS.official);

/** @type {PackAction} */
function play(quiz) {
  window.AppRouter.navigate("setup");
  window.loadQuizPackById(quiz.id);
}

/** @param {string} label */
const playButton = (label) =>
  html`<button class="poster-play" type="button" data-action="play" title="Play Quiz">${PLAY_SYMBOL} ${label}</button>`;

/** @param {PackRegistryEntry} quiz */
function deleteButton(quiz) {
  const tip = kindOf(quiz).deleteTip;
  return tip && html`<button class="poster-tool delete" type="button" data-action="delete" title="${tip}">🗑️</button>`;
}

/**
 * @param {PackRegistryEntry} quiz
 * @param {ReturnType<typeof html>} actionBar
 * @param {Record<string, PackAction>} actions By each button's `data-action`; `open` is a click anywhere else.
 */
function createCard(quiz, actionBar, actions) {
  const { label, logoText } = kindOf(quiz);
  const title = textOf(quiz.name) || "Untitled Quiz";
  const cover = getCoverArtUrl(quiz);
  const card = elementOf(html`<article class="poster-card library-card" data-pack-id="${quiz.id}">
    <div class="poster-cover-container">
      ${cover && html`<img loading="lazy" decoding="async" src="${cover}" alt="${title}">`}
      ${posterBadges(quiz)}
    </div>
    ${posterBody({ title, description: quiz.description, logoText })}
    ${posterMetaBar(countLabel(quiz), `👥 ${label}`)}
    <div class="poster-action-bar">${actionBar}</div>
  </article>`);

  const picture = card.querySelector(".poster-cover-container img");
  picture?.addEventListener("error", () => picture.remove());
  card.addEventListener("click", ({ target }) => {
    const button = /** @type {Element} */ (target).closest("button");
    actions[button?.dataset.action ?? "open"](quiz);
  });
  return card;
}

/**
 * A card of the Home and Library grids.
 * @param {PackRegistryEntry} quiz
 * @param {PackAction} onFavToggle
 * @param {PackAction} onDelete
 */
export function createQuizPosterCard(quiz, onFavToggle, onDelete) {
  const actionBar = html`${playButton("Play Now")} ${deleteButton(quiz)}
    <button class="poster-tool favorite" type="button" data-action="favorite" title="Toggle Favorite"
      aria-pressed="${Boolean(quiz.isFavorite)}">${quiz.isFavorite ? "★" : "☆"}</button>`;
  return createCard(quiz, actionBar, { open: play, play, favorite: onFavToggle, delete: onDelete });
}

/**
 * A card of the Studio Library, which lists editable packs only.
 * @param {PackRegistryEntry} quiz
 * @param {PackAction} onCopy
 * @param {PackAction} onEdit
 * @param {PackAction} onDelete
 */
export function createStudioQuizPosterCard(quiz, onCopy, onEdit, onDelete) {
  const actionBar = html`${playButton("Play")}
    <button class="poster-tool copy" type="button" data-action="copy" title="Copy / Duplicate Pack">📋 Copy</button>
    <button class="poster-tool edit" type="button" data-action="edit" title="Edit Pack">✏️ Edit</button>
    ${deleteButton(quiz)}`;
  const card = createCard(quiz, actionBar, { open: onEdit, play, copy: onCopy, edit: onEdit, delete: onDelete });
  card.classList.add("studio-card");
  return card;
}
