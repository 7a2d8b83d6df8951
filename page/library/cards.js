import { textOf } from "../base/text.js";
import { elementOf, html } from "../ui/html.js";
import { getCoverArtUrl } from "./cover-art.js";
import { confirmDelete } from "./delete-dialog.js";
import { countLabel, PLAY_SYMBOL, posterBadges, posterBody, posterMetaBar } from "./poster-card.js";

/** @typedef {(quiz: PackRegistryEntry) => unknown} PackAction */

const MAKER = "KettleQuarry Trivia and Quiz Systems";

/** @typedef {{ label: string, hasMakerLogo: boolean, deleteTip?: string }} PackKind */

/** @type {Record<"custom" | "builtIn" | "official", PackKind>} */
const KINDS = {
  custom: { label: "Custom", hasMakerLogo: false, deleteTip: "Delete Pack" },
  builtIn: { label: "Built-in", hasMakerLogo: true },
  official: { label: "Official", hasMakerLogo: true, deleteTip: "Remove from Library" },
};

/** On Home and in the Library a pack is the user's own by its source alone. @param {PackRegistryEntry} quiz */
const libraryKindOf = ({ source }) =>
  source === "local" ? KINDS.custom : source === "bundled" ? KINDS.builtIn : KINDS.official;

/** In the Studio only what may be edited counts as the user's own. @param {PackRegistryEntry} quiz */
const studioKindOf = ({ source, isReadonly }) =>
  source === "local" && isReadonly !== true ? KINDS.custom : source === "bundled" ? KINDS.builtIn : KINDS.official;

/**
 * The setup screen shows at once, and fills when the pack has loaded.
 * @param {PackRegistryEntry} quiz
 */
async function play(quiz) {
  window.AppRouter.navigate("setup");
  await window.loadQuizPackById(quiz.id);
}

/** @param {string} label */
const playButton = (label) =>
  html`<button class="poster-play" type="button" data-action="play" title="Play Quiz">${PLAY_SYMBOL} ${label}</button>`;

/**
 * @param {PackKind} kind
 * @param {unknown} onDelete
 */
const deleteButton = (kind, onDelete) =>
  kind.deleteTip && onDelete
    ? html`<button class="poster-tool delete" type="button" data-action="delete" title="${kind.deleteTip}">🗑️</button>`
    : null;

/**
 * The letter that stands on a card without a cover picture.
 * @param {string} title
 */
const monogramOf = (title) => title.match(/[\p{L}\p{N}]/u)?.[0]?.toLocaleUpperCase() ?? "?";

/**
 * Runs a card's action; one that fails is only logged, since a card has no place to say so.
 * @param {string} name
 * @param {() => unknown} action
 */
async function runAction(name, action) {
  try {
    await action();
  } catch (error) {
    console.error(`The pack card's ${name} failed:`, error);
  }
}

/**
 * @param {PackRegistryEntry} quiz
 * @param {PackKind} kind
 * @param {ReturnType<typeof html>} actionBar
 * @param {Record<string, () => unknown>} actions By each button's `data-action`; `open` is a click anywhere else.
 */
function createCard(quiz, kind, actionBar, actions) {
  const title = textOf(quiz.name) || "Untitled Quiz";
  const cover = getCoverArtUrl(quiz);
  const card = elementOf(html`<article class="poster-card library-card" data-pack-id="${quiz.id}">
    <div class="poster-cover-container" data-initial="${monogramOf(title)}">
      ${cover && html`<img loading="lazy" src="${cover}" alt="${title}">`}
      ${posterBadges(quiz)}
    </div>
    ${posterBody({ title, description: quiz.description, logoText: kind.hasMakerLogo ? MAKER : undefined })}
    ${posterMetaBar(countLabel(quiz), `👥 ${kind.label}`)}
    <div class="poster-action-bar">${actionBar}</div>
  </article>`);

  // A cover that is gone leaves the card's own ground.
  const picture = card.querySelector(".poster-cover-container img");
  picture?.addEventListener("error", () => picture.remove());
  card.addEventListener("click", ({ target }) => {
    const button = /** @type {Element} */ (target).closest("button");
    const name = button ? (button.dataset.action ?? "") : "open";
    const action = actions[name];
    if (action) runAction(name, action);
  });
  return card;
}

/**
 * A card of the Home and Library grids. Its buttons do their work in storage, then call back.
 * @param {PackRegistryEntry} quiz
 * @param {(() => unknown) | undefined} [onFavToggle] Without it there is no star.
 * @param {(() => unknown) | undefined} [onDelete] Without it there is no delete button.
 */
export function createQuizPosterCard(quiz, onFavToggle, onDelete) {
  const kind = libraryKindOf(quiz);
  const favorite = onFavToggle
    ? html`<button class="poster-tool favorite" type="button" data-action="favorite" title="Toggle Favorite"
      aria-pressed="${Boolean(quiz.isFavorite)}">${quiz.isFavorite ? "★" : "☆"}</button>`
    : null;
  const actionBar = html`${playButton("Play Now")} ${deleteButton(kind, onDelete)} ${favorite}`;
  return createCard(quiz, kind, actionBar, {
    open: () => play(quiz),
    play: () => play(quiz),
    async favorite() {
      await window.quizStorage.toggleFavorite(quiz.id);
      await onFavToggle?.();
    },
    async delete() {
      if (!(await confirmDelete(quiz.name))) return;
      await window.quizStorage.deleteQuiz(quiz.id);
      await onDelete?.();
    },
  });
}

/**
 * A card of the Studio Library. Its buttons hand the pack to the callbacks, which do the work.
 * @param {PackRegistryEntry} quiz
 * @param {PackAction} onCopy
 * @param {PackAction | undefined} [onEdit] Without it there is no Edit button.
 * @param {PackAction | undefined} [onDelete] Without it there is no delete button.
 */
export function createStudioQuizPosterCard(quiz, onCopy, onEdit, onDelete) {
  const kind = studioKindOf(quiz);
  const isCustom = kind === KINDS.custom;
  const actionBar = html`${playButton("Play")}
    ${isCustom ? html`<button class="poster-tool copy" type="button" data-action="copy" title="Copy / Duplicate Pack">📋 Copy</button>` : null}
    ${onEdit ? html`<button class="poster-tool edit" type="button" data-action="edit" title="Edit Pack">✏️ Edit</button>` : null}
    ${deleteButton(kind, onDelete)}`;
  const card = createCard(quiz, kind, actionBar, {
    // Only the user's own pack opens in the editor; any other is played.
    open: () => (isCustom ? (onEdit ?? onCopy)(quiz) : play(quiz)),
    play: () => play(quiz),
    copy: () => onCopy(quiz),
    edit: () => onEdit?.(quiz),
    delete: () => onDelete?.(quiz),
  });
  card.classList.add("studio-card");
  return card;
}
