/** Put in by the build. */
declare const BUILD_SETTINGS: { version: string; serverUrl: string };

/** The page-wide names through which the scripts reach each other, by the script that publishes them. */
interface Window {
  // packs.js
  BUNDLED_PACKS: Record<string, BundledPack>;

  // fireworks.js
  Fireworks: ReturnType<typeof import("./fireworks/show.js").createFireworks>;

  // fflate.js and storage.js
  fflate: Pick<typeof import("fflate"), "Inflate" | "strFromU8" | "strToU8" | "zipSync">;
  quizStorage: import("./storage/storage-manager.js").StorageManager;
  sanitizeRelativeMediaPath: typeof import("./storage/media-reference.js").sanitizeRelativeMediaPath;

  // js/pack-release.js
  KettleQuarryPackRelease: Pick<
    typeof import("./packs/pack-release.js"),
    "PACK_VERSION_PATTERN" | "isValidPackVersion"
  >;

  // js/config.js, js/app-updates.js and js/catalogue.js
  KQ_SERVER_URL: string;
  AppUpdateService: typeof import("./online/update-notices.js").AppUpdateService;
  CatalogueService: ReturnType<typeof import("./online/discover.js").createExploreService>;
  KettleQuarryCatalogue: {
    CACHE_KEY: string;
    createCatalogueClient: typeof import("./online/catalogue-client.js").createCatalogueClient;
    createExploreService: typeof import("./online/discover.js").createExploreService;
    derivePackAction: typeof import("./online/catalogue-card.js").derivePackAction;
    filterAndSortPacks: typeof import("./online/catalogue-filters.js").filterAndSortPacks;
    validatePayload: typeof import("./online/catalogue-format.js").validatePayload;
  };

  // js/appearance.js
  AppearanceService: typeof import("./settings/appearance.js").AppearanceService;

  // js/router.js
  AppRouter: typeof import("./navigation/router.js").AppRouter;
  showScreen: Window["AppRouter"]["navigate"];

  // js/home.js
  getCoverArtUrl: typeof import("./library/cover-art.js").getCoverArtUrl;
  HomeService: typeof import("./library/services.js").HomeService;
  LibraryService: typeof import("./library/services.js").LibraryService;
  StudioLibraryService: typeof import("./library/services.js").StudioLibraryService;
  createQuizPosterCard: typeof import("./library/cards.js").createQuizPosterCard;
  createStudioQuizPosterCard: typeof import("./library/cards.js").createStudioQuizPosterCard;
  confirmDelete: typeof import("./library/delete-dialog.js").confirmDelete;
  escapeHTML: typeof import("./base/text.js").escapeText;

  // script.js: shared interface
  el: typeof import("./ui/elements.js").el;
  $: typeof import("./ui/dom.js").$;
  escapeHtml: typeof import("./base/text.js").escapeHtml;
  showToast: typeof import("./ui/toast.js").showToast;
  showKettleQuarryConfirm: typeof import("./ui/confirm.js").showKettleQuarryConfirm;
  closeHelpFn: typeof import("./help/help-dialog.js").closeHelpFn;
  loadDiagnosticsInfo: typeof import("./settings/about.js").loadDiagnosticsInfo;
  DEFAULT_THEME_ID: typeof import("./themes/registry.js").DEFAULT_THEME_ID;
  THEME_REGISTRY: typeof import("./themes/registry.js").THEME_REGISTRY;
  resolveTheme: typeof import("./themes/registry.js").resolveTheme;
  initThemeSelectors: typeof import("./themes/theme.js").initThemeSelectors;
  applyTheme: typeof import("./themes/theme.js").applyTheme;
  updateTheme: typeof import("./themes/theme.js").updateTheme;

  // script.js: the pack model
  formatQuizName: typeof import("./packs/quiz-name.js").formatQuizName;
  parseCSV: typeof import("./packs/csv.js").parseCSV;
  questionsFromCSV: typeof import("./packs/csv.js").questionsFromCSV;

  // script.js: the game
  readonly isPreviewMode: boolean;
  readonly activeScreen: string;
  readonly currentQuizName: string;
  loadQuizPackById: typeof import("./host/active-pack.js").loadQuizPackById;
  roundQuestions: typeof import("./host/state.js").roundQuestions;
  totalRounds: typeof import("./host/state.js").totalRounds;
  stopTimer: typeof import("./host/timer.js").stopTimer;

  // script.js: the editor and imports
  /** Answers the stored pack's id once it is stored, or null when nothing was; it waits for the duplicate dialog. */
  importAndSelectPack: typeof import("./importing/import-pipeline.js").importAndSelectPack;
  triggerImportFlow: typeof import("./importing/import-buttons.js").triggerImportFlow;
  openCreatorNew: typeof import("./editor/openers.js").openCreatorNew;
  openCreatorEdit: typeof import("./editor/openers.js").openCreatorEdit;
  openCreatorCopy: typeof import("./editor/openers.js").openCreatorCopy;
  openCreatorCoverPicker: typeof import("./editor/cover.js").openCreatorCoverPicker;
  startPreviewMode: typeof import("./editor/preview.js").startPreviewMode;
  refreshCustomPacksDropdown?: typeof import("./editor/hooks.js").refreshCustomPacksDropdown;
  CreatorUnsavedChanges: typeof import("./editor/unsaved-changes.js").CreatorUnsavedChanges;
}

interface WindowEventMap {
  "app-navigated": CustomEvent<{ screenName: string }>;
}
