import { derivePackAction } from "../../online/catalogue-card.js";
import { CACHE_KEY, createCatalogueClient } from "../../online/catalogue-client.js";
import { filterAndSortPacks } from "../../online/catalogue-filters.js";
import { validatePayload } from "../../online/catalogue-format.js";
import { createExploreService } from "../../online/discover.js";

Object.assign(window, {
  CatalogueService: createExploreService(),
  KettleQuarryCatalogue: {
    CACHE_KEY,
    createCatalogueClient,
    createExploreService,
    derivePackAction,
    filterAndSortPacks,
    validatePayload,
  },
});
