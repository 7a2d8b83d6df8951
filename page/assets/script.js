import { escapeHtml } from "../base/text.js";
import { bindEditor } from "../editor/bindings.js";
import { openCreatorCoverPicker } from "../editor/cover.js";
import { refreshCustomPacksDropdown } from "../editor/hooks.js";
import { openCreatorCopy, openCreatorEdit, openCreatorNew } from "../editor/openers.js";
import { startPreviewMode } from "../editor/preview.js";
import { CreatorUnsavedChanges } from "../editor/unsaved-changes.js";
import { bindHelp, closeHelpFn } from "../help/help-dialog.js";
import { loadQuizPackById } from "../host/active-pack.js";
import { bindGame } from "../host/bindings.js";
import { validateMediaFile } from "../host/media-check.js";
import { initApp } from "../host/start-up.js";
import { game, roundQuestions, totalRounds } from "../host/state.js";
import { stopTimer } from "../host/timer.js";
import { bindImportButtons, triggerImportFlow } from "../importing/import-buttons.js";
import { bindDuplicateDialog, importAndSelectPack } from "../importing/import-pipeline.js";
import { bindOpenedFiles } from "../importing/opened-files.js";
import { parseCSV, questionsFromCSV } from "../packs/csv.js";
import { formatQuizName } from "../packs/quiz-name.js";
import { bindAbout, loadDiagnosticsInfo } from "../settings/about.js";
import { DEFAULT_THEME_ID, resolveTheme, THEME_REGISTRY } from "../themes/registry.js";
import { applyTheme, initThemeSelectors, updateTheme } from "../themes/theme.js";
import { showKettleQuarryConfirm } from "../ui/confirm.js";
import { $ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";

// The shared interface.
Object.assign(window, { el, $, escapeHtml, showToast, showKettleQuarryConfirm, closeHelpFn, loadDiagnosticsInfo });
Object.assign(window, { DEFAULT_THEME_ID, THEME_REGISTRY, resolveTheme, initThemeSelectors, updateTheme, applyTheme });
bindHelp();
bindAbout();

// The pack model.
Object.assign(window, { formatQuizName, parseCSV, questionsFromCSV });

// The game.
Object.assign(window, { loadQuizPackById, roundQuestions, totalRounds, stopTimer, validateMediaFile });
Object.defineProperties(window, {
  isPreviewMode: { get: () => game.isPreviewMode },
  activeScreen: { get: () => game.activeScreen },
  currentQuizName: { get: () => game.currentQuizName },
});
bindGame();

// The editor and imports.
Object.assign(window, { openCreatorNew, openCreatorEdit, openCreatorCopy, openCreatorCoverPicker, startPreviewMode });
Object.assign(window, { CreatorUnsavedChanges, importAndSelectPack, triggerImportFlow, refreshCustomPacksDropdown });
bindEditor();
bindImportButtons();
bindDuplicateDialog();

initApp();
// Files handed over at start may be imported while start-up still runs: storage serves both in turn.
if (window.NativeBridge) bindOpenedFiles(window.NativeBridge);
