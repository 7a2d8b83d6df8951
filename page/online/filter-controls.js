/** The search field and the lists above the catalogue. */
import { $ } from "../ui/dom.js";
import { DEFAULT_FILTERS, distinctValues, LIST_FILTERS } from "./catalogue-filters.js";

/** @type {Record<keyof CatalogueFilters, { selector: string, event: string }>} */
const CONTROLS = {
  query: { selector: "#catalogueSearch", event: "input" },
  category: { selector: "#catalogueCategory", event: "change" },
  difficulty: { selector: "#catalogueDifficulty", event: "change" },
  audience: { selector: "#catalogueAudience", event: "change" },
  sort: { selector: "#catalogueSort", event: "change" },
};
const FILTER_NAMES = /** @type {(keyof CatalogueFilters)[]} */ (Object.keys(CONTROLS));

/** @param {keyof CatalogueFilters} name */
const controlOf = (name) => /** @type {HTMLInputElement | HTMLSelectElement} */ ($(CONTROLS[name].selector));

/** @param {(name: keyof CatalogueFilters, value: string) => void} onChange */
export function bindFilterControls(onChange) {
  for (const name of FILTER_NAMES) {
    const control = controlOf(name);
    control.addEventListener(CONTROLS[name].event, () => onChange(name, control.value));
  }
}

export function resetFilterControls() {
  for (const name of FILTER_NAMES) controlOf(name).value = DEFAULT_FILTERS[name];
}

/**
 * @param {CatalogueEntry[]} packs
 * @param {CatalogueFilters} filters
 */
export function populateFilterOptions(packs, filters) {
  for (const name of LIST_FILTERS) {
    const list = /** @type {HTMLSelectElement} */ (controlOf(name));
    const allOption = list.options[0];
    list.replaceChildren(allOption, ...distinctValues(packs, name).map((value) => new Option(value, value)));
    list.value = filters[name];
  }
}
