/** The Discover screen. */
import { reasonOf } from "../base/failure.js";
import { counted } from "../base/text.js";
import { $ } from "../ui/dom.js";
import { elementOf, html } from "../ui/html.js";
import { createCatalogueCard, derivePackAction } from "./catalogue-card.js";
import { createCatalogueClient } from "./catalogue-client.js";
import { DEFAULT_FILTERS, filterAndSortPacks } from "./catalogue-filters.js";
import { bindFilterControls, populateFilterOptions, resetFilterControls } from "./filter-controls.js";
import { downloadAndImport } from "./install.js";

const LOAD_STATUS_TEXTS = {
  ready: "",
  offline: "Showing the last available catalogue while you are offline.",
  error: "The quiz catalogue is temporarily unavailable.",
};

/** @type {Record<import("./install.js").InstallOutcome, (name: string) => string>} */
const INSTALL_TEXTS = {
  installed: (name) => `${name} is now installed in My Library.`,
  kept: (name) => `${name} is already in your library.`,
};

/** @param {string} text */
function showStatus(text) {
  $("#catalogueStatus").textContent = text;
}

/** @param {HTMLElement[]} items */
function fillGrid(items) {
  $("#catalogueGridArea")?.replaceChildren(...items);
}

/** @param {() => void} onClear */
function createEmptyState(onClear) {
  const box = elementOf(html`<div class="catalogue-empty">
    <h3>No quiz packs match</h3>
    <p>Try clearing a filter or using a broader search.</p>
    <button class="button secondary" type="button">Clear filters</button>
  </div>`);
  $("button", box).addEventListener("click", onClear);
  return box;
}

export function createExploreService() {
  /** @type {CatalogueEntry[]} */
  let packs = [];
  let loaded = false;
  /** @type {Set<string>} */
  let installedIds = new Set();
  /** @type {Set<string>} */
  const installingIds = new Set();
  const filters = { ...DEFAULT_FILTERS };

  /** @param {CatalogueEntry} pack */
  function cardOf(pack) {
    const action = derivePackAction(pack, installedIds);
    const isBusy = installingIds.has(pack.packId);
    return createCatalogueCard(pack, { ...action, isBusy, onClick: () => openPack(pack) });
  }

  function render() {
    // Until the first load ends, "no packs match" would be untrue.
    if (!loaded || !$("#catalogueGridArea")) return;
    const shown = filterAndSortPacks(packs, filters);
    $("#catalogueResultCount").textContent = counted(shown.length, "pack");
    fillGrid(shown.length > 0 ? shown.map(cardOf) : [createEmptyState(clearFilters)]);
  }

  function clearFilters() {
    Object.assign(filters, DEFAULT_FILTERS);
    resetFilterControls();
    render();
  }

  async function readInstalledIds() {
    try {
      installedIds = new Set((await window.quizStorage.listQuizzes()).keys());
    } catch (failure) {
      console.error("Failed to list the installed packs:", failure);
    }
  }

  async function loadCatalogue() {
    const result = await createCatalogueClient({ serverUrl: window.KQ_SERVER_URL }).load();
    packs = result.packs;
    loaded = true;
    showStatus(LOAD_STATUS_TEXTS[result.status]);
    populateFilterOptions(packs, filters);
  }

  /** @param {CatalogueEntry} pack */
  function openPack(pack) {
    if (derivePackAction(pack, installedIds).kind === "installed") window.AppRouter.navigate("library");
    else installOwnedPack(pack);
  }

  /** @param {CatalogueEntry} pack */
  async function installOwnedPack(pack) {
    if (!window.NativeBridge || !window.importAndSelectPack) return;
    installingIds.add(pack.packId);
    showStatus(`Downloading and verifying ${pack.name}…`);
    render();
    let status;
    try {
      const outcome = await downloadAndImport(pack, window.NativeBridge);
      status = INSTALL_TEXTS[outcome](pack.name);
    } catch (failure) {
      status = reasonOf(failure) || "The quiz pack could not be installed.";
    }
    installingIds.delete(pack.packId);
    // The status and the card that it speaks of change together.
    await readInstalledIds();
    showStatus(status);
    render();
  }

  /** Loads the catalogue on the first visit; on later ones only the library can have changed. */
  async function show() {
    await readInstalledIds();
    if (!loaded) await loadCatalogue();
    render();
  }

  async function refresh() {
    showStatus("Loading the latest quiz packs…");
    fillGrid([elementOf(html`<div class="catalogue-loading">Loading quiz packs…</div>`)]);
    await readInstalledIds();
    await loadCatalogue();
    render();
  }

  function init() {
    bindFilterControls((name, value) => {
      filters[name] = value;
      render();
    });
    $("#catalogueClearFilters").addEventListener("click", clearFilters);
    $("#catalogueRetry").addEventListener("click", refresh);
  }

  return { init, show, refresh };
}
