import { escapeText } from "../../base/text.js";
import { createQuizPosterCard, createStudioQuizPosterCard } from "../../library/cards.js";
import { getCoverArtUrl } from "../../library/cover-art.js";
import { confirmDelete } from "../../library/delete-dialog.js";
import { HomeService, LibraryService, StudioLibraryService } from "../../library/services.js";
import { onDocumentReady } from "../../ui/dom.js";

Object.assign(window, { getCoverArtUrl, HomeService, LibraryService, StudioLibraryService });
Object.assign(window, { createQuizPosterCard, createStudioQuizPosterCard, confirmDelete, escapeHTML: escapeText });

onDocumentReady(() => {
  const controllers = [window.AppRouter, HomeService, LibraryService, StudioLibraryService, window.CatalogueService];
  for (const controller of controllers) controller?.init();
});
