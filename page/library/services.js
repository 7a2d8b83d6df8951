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

/** @type {PackGrid} */
const HOME_GRID = {
  selector: "#featuredGridArea",
  choose: (packs) => (packs.some((pack) => pack.isFavorite) ? packs.filter((pack) => pack.isFavorite) : packs),
  createCard: (quiz) => createQuizPosterCard(quiz, toggleFavorite, deletePack),
  emptyText: "No quizzes found in your library.",
  failureText: "Error loading library.",
  failureLog: "Failed to render home library:",
};

/** @type {PackGrid} */
const LIBRARY_GRID = {
  selector: "#libraryGridArea",
  choose: (packs) => packs,
  createCard: HOME_GRID.createCard,
  emptyText: "No installed quizzes found.",
  failureText: "Error loading library content.",
  failureLog: "Failed to render library:",
};

/** @type {PackGrid} */
const STUDIO_GRID = {
  selector: "#studioLibraryGridArea",
  choose: (packs) =>
    packs.filter(({ source, isReadonly }) => isReadonly !== true && source !== "bundled" && source !== "official"),
  createCard: (quiz) =>
    createStudioQuizPosterCard(
      quiz,
      ({ id }) => window.openCreatorCopy(id),
      ({ id }) => window.openCreatorEdit(id),
      deletePack,
    ),
  emptyText: "No editable quiz packs yet. Create a new pack or import one to get started.",
  failureText: "Error loading Studio library content.",
  failureLog: "Failed to render studio library:",
};

/**
 * Draws a grid afresh from the listing. One on a hidden screen is left alone: entering its screen draws it.
 * @param {PackGrid} grid
 */
async function drawGrid({ selector, choose, createCard, emptyText, failureText, failureLog }) {
  const area = $(selector);
  if (area.closest("[hidden]")) return;
  try {
    const packs = choose([...(await window.quizStorage.listQuizzes()).values()]);
    if (packs.length > 0) area.replaceChildren(...packs.map(createCard));
    else render(area, html`<p class="grid-message">${emptyText}</p>`);
  } catch (error) {
    console.error(failureLog, error);
    render(area, html`<p class="grid-message failure">${failureText}</p>`);
  }
}

const redrawGrids = () => Promise.all([HOME_GRID, LIBRARY_GRID, STUDIO_GRID].map(drawGrid));

/** @param {PackRegistryEntry} quiz */
async function toggleFavorite(quiz) {
  await window.quizStorage.toggleFavorite(quiz.id);
  await redrawGrids();
}

/** @param {PackRegistryEntry} quiz */
async function deletePack(quiz) {
  if (!(await confirmDelete(quiz.name))) return;
  try {
    await window.quizStorage.deleteQuiz(quiz.id);
  } catch (error) {
    console.error("Failed to delete the pack:", error);
    return;
  }
  await redrawGrids();
  window.refreshCustomPacksDropdown?.();
}

/** Where each of Home's tiles leads. */
const HOME_TILES = {
  "#heroChooseQuizBtn": "library",
  "#tileStudio": "studioLibrary",
  "#tileFindSomethingNew": "discover",
};

export const HomeService = {
  init() {
    for (const [tile, screenName] of Object.entries(HOME_TILES)) {
      $(tile).addEventListener("click", () => window.AppRouter.navigate(screenName));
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
    $("#studioCreatePackBtn").addEventListener("click", () => window.openCreatorNew());
    StudioLibraryService.renderStudioLibrary();
  },
  renderStudioLibrary: () => drawGrid(STUDIO_GRID),
};
