/** The screens of a running quiz. */
export const QUIZ_SCREENS = ["welcome", "splash", "question", "break", "answers", "scoreEntry", "final"];

/** Every screen. A screen's section has the id of its name followed by "Screen". */
export const SCREENS = [
  "home",
  "library",
  "studioLibrary",
  "discover",
  "settings",
  "help",
  "setup",
  "welcome",
  "splash",
  "question",
  "break",
  "answers",
  "final",
  "scoreEntry",
  "creator",
];

/** @param {string | null} screenName */
export const isQuizScreen = (screenName) => screenName !== null && QUIZ_SCREENS.includes(screenName);

/**
 * The host screens have the top bar and the presentation theme; all others have the sidebar and the appearance.
 * @param {string | null} screenName
 */
export const isHostScreen = (screenName) => screenName === "setup" || isQuizScreen(screenName);
