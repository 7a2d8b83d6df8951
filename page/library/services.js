import { $ } from "../ui/dom.js";
import { html, render } from "../ui/html.js";
import { createQuizPosterCard, createStudioQuizPosterCard } from "./cards.js";
import { confirmDelete } from "./delete-dialog.js";

/**
 * @typedef {object} PackGrid
 * @property {string} selector
 * @property {(packs: PackRegistryEntry[]) => PackRegistryEntry[]} choose Which of the listed packs the grid shows.
 * @property {(quiz: PackRegistryEntry) => HTMLElement} createCard
 * @property {string} emptyText
 * @property {string} failureText
 * @property {string} failureLog
 */

/**
 * Draws a grid afresh from a listing of its own. Draws may overlap; each fills the grid whole when its listing
 * arrives, so the last listing to arrive is the one shown.
 * @param {PackGrid} grid
 */
async function drawGrid({ selector, choose, createCard, emptyText, failureText, failureLog }) {
  const area = $(selector);
  if (!area) return;
  try {
    // A pack's id is its key in the listing; an entry written by hand may lack it or name another.
    const listing = [...(await window.quizStorage.listQuizzes())].map(([id, entry]) => ({ ...entry, id }));
    const packs = choose(listing);
    if (packs.length === 0) render(area, html`<p class="grid-message">${emptyText}</p>`);
    else if (!showsAlready(area, packs)) drawCards(area, packs, createCard);
  } catch (error) {
    console.error(failureLog, error);
    render(area, html`<p class="grid-message failure">${failureText}</p>`);
  }
}

/** @type {WeakMap<Element, { listing: string, cards: Element[] }>} What each grid was last drawn from. */
const drawnGrids = new WeakMap();

/**
 * @param {Element} area
 * @param {PackRegistryEntry[]} packs
 * @param {(quiz: PackRegistryEntry) => HTMLElement} createCard
 */
function drawCards(area, packs, createCard) {
  const cards = packs.map(createCard);
  area.replaceChildren(...cards);
  drawnGrids.set(area, { listing: JSON.stringify(packs), cards });
}

/**
 * Whether the grid still holds the very cards of an identical listing. Drawing them again would change nothing but
 * make every cover load and decode once more, which shows as a flicker; start-up and each visit would pay for it.
 * @param {Element} area
 * @param {PackRegistryEntry[]} packs
 */
function showsAlready(area, packs) {
  const drawn = drawnGrids.get(area);
  if (!drawn || drawn.listing !== JSON.stringify(packs)) return false;
  const children = [...area.children];
  return children.length === drawn.cards.length && children.every((card, index) => card === drawn.cards[index]);
}

const refreshEditorPackList = () => window.refreshCustomPacksDropdown?.();

/** @type {PackGrid} */
const HOME_GRID = {
  selector: "#featuredGridArea",
  choose: (packs) => (packs.some((pack) => pack.isFavorite) ? packs.filter((pack) => pack.isFavorite) : packs),
  createCard: (quiz) =>
    createQuizPosterCard(
      quiz,
      () => Promise.all([HomeService.renderHomeLibrary(), LibraryService.renderLibrary()]),
      async () => {
        await LibraryService.renderLibrary();
        await HomeService.renderHomeLibrary();
        await refreshEditorPackList();
      },
    ),
  emptyText: "No quizzes found in your library.",
  failureText: "Error loading library.",
  failureLog: "Failed to render home library:",
};

/** @type {PackGrid} */
const LIBRARY_GRID = {
  selector: "#libraryGridArea",
  choose: (packs) => packs,
  createCard: (quiz) =>
    createQuizPosterCard(
      quiz,
      () => Promise.all([LibraryService.renderLibrary(), HomeService.renderHomeLibrary()]),
      () => {
        LibraryService.renderLibrary();
        HomeService.renderHomeLibrary();
        refreshEditorPackList();
      },
    ),
  emptyText: "No installed quizzes found.",
  failureText: "Error loading library content.",
  failureLog: "Failed to render library:",
};

/** @param {PackRegistryEntry} quiz */
async function deleteFromStudio(quiz) {
  if (!(await confirmDelete(quiz.name))) return;
  await window.quizStorage.deleteQuiz(quiz.id);
  await StudioLibraryService.renderStudioLibrary();
  await LibraryService.renderLibrary();
  await HomeService.renderHomeLibrary();
  await refreshEditorPackList();
}

/** @type {PackGrid} */
const STUDIO_GRID = {
  selector: "#studioLibraryGridArea",
  choose: (packs) =>
    packs.filter(({ source, isReadonly }) => isReadonly !== true && source !== "bundled" && source !== "official"),
  createCard: (quiz) =>
    createStudioQuizPosterCard(
      quiz,
      ({ id }) => window.openCreatorCopy?.(id),
      ({ id }) => window.openCreatorEdit?.(id),
      deleteFromStudio,
    ),
  emptyText: "No editable quiz packs yet. Create a new pack or import one to get started.",
  failureText: "Error loading Studio library content.",
  failureLog: "Failed to render studio library:",
};

/** Where each of Home's tiles leads. */
const HOME_TILES = {
  "#heroChooseQuizBtn": "library",
  "#tileStudio": "studioLibrary",
  "#tileFindSomethingNew": "discover",
};

export const HomeService = {
  init() {
    for (const [tile, screenName] of Object.entries(HOME_TILES)) {
      $(tile)?.addEventListener("click", () => window.AppRouter.navigate(screenName));
    }
    HomeService.renderHomeLibrary();
  },
  renderHomeLibrary: () => drawGrid(HOME_GRID),
};

export const LibraryService = {
  init() {
    LibraryService.renderLibrary();
  },
  renderLibrary: () => drawGrid(LIBRARY_GRID),
};

export const StudioLibraryService = {
  init() {
    $("#studioCreatePackBtn")?.addEventListener("click", () => {
      if (window.openCreatorNew) window.openCreatorNew();
      else window.AppRouter.navigate("creator");
    });
    StudioLibraryService.renderStudioLibrary();
  },
  renderStudioLibrary: () => drawGrid(STUDIO_GRID),
};
