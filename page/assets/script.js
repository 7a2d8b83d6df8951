import { bindHelp, closeHelpFn } from "../help/help-dialog.js";
import { loadQuizPackById } from "../host/active-pack.js";
import { bindGame } from "../host/bindings.js";
import { validateMediaFile } from "../host/media-check.js";
import { initApp } from "../host/start-up.js";
import { game, roundQuestions, totalRounds } from "../host/state.js";
import { stopTimer } from "../host/timer.js";
import { bindAbout, loadDiagnosticsInfo } from "../settings/about.js";
import { DEFAULT_THEME_ID, resolveTheme, THEME_REGISTRY } from "../themes/registry.js";
import { applyTheme, initThemeSelectors, updateTheme } from "../themes/theme.js";
import { showKettleQuarryConfirm } from "../ui/confirm.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";

// The shared interface.
Object.assign(window, { el, showToast, showKettleQuarryConfirm, closeHelpFn, loadDiagnosticsInfo });
Object.assign(window, { DEFAULT_THEME_ID, THEME_REGISTRY, resolveTheme, initThemeSelectors, updateTheme, applyTheme });
bindHelp();
bindAbout();

// The game.
Object.assign(window, { loadQuizPackById, roundQuestions, totalRounds, stopTimer, validateMediaFile });
Object.defineProperties(window, {
  isPreviewMode: { get: () => game.isPreviewMode },
  activeScreen: { get: () => game.activeScreen },
  currentQuizName: { get: () => game.currentQuizName },
});
bindGame();

initApp();
