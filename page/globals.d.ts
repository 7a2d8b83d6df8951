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

  // script.js: shared interface
  el: typeof import("./ui/elements.js").el;
  showToast: typeof import("./ui/toast.js").showToast;
  showKettleQuarryConfirm: typeof import("./ui/confirm.js").showKettleQuarryConfirm;
  updateTheme: typeof import("./themes/theme.js").updateTheme;

  // script.js: the game
  readonly isPreviewMode: boolean;
  readonly activeScreen: string;
  readonly currentQuizName: string;
  loadQuizPackById: typeof import("./host/active-pack.js").loadQuizPackById;
  roundQuestions: typeof import("./host/state.js").roundQuestions;
  totalRounds: typeof import("./host/state.js").totalRounds;
  stopTimer: typeof import("./host/timer.js").stopTimer;

  // script.js: the editor and imports
  importAndSelectPack(path: string, options?: { official?: boolean }): Promise<string | null | undefined>;
  openCreatorNew(): void;
  openCreatorEdit(packId: string): void;
  openCreatorCopy(packId: string): void;
  refreshCustomPacksDropdown?(): void | Promise<void>;
  CreatorUnsavedChanges: { hasChanges(): boolean; discard(): void };
}

interface WindowEventMap {
  "app-navigated": CustomEvent<{ screenName: string }>;
}
