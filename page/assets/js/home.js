import { getCoverArtUrl } from "../../library/cover-art.js";
import { HomeService, LibraryService, StudioLibraryService } from "../../library/services.js";
import { onDocumentReady } from "../../ui/dom.js";

Object.assign(window, { getCoverArtUrl, HomeService, LibraryService, StudioLibraryService });

onDocumentReady(() => {
  const controllers = [window.AppRouter, HomeService, LibraryService, StudioLibraryService, window.CatalogueService];
  for (const controller of controllers) controller?.init();
});
