import { $, $$ } from "./dom.js";

// One lookup for each kind of element, so that the type checker knows what every key holds.
/** @type {(selector: string) => HTMLElement} */
const element = $;
/** @type {(selector: string) => HTMLButtonElement} */
const button = $;
/** @type {(selector: string) => HTMLInputElement} */
const input = $;
/** @type {(selector: string) => HTMLSelectElement} */
const select = $;
/** @type {(selector: string) => HTMLTextAreaElement} */
const textArea = $;
/** @type {(selector: string) => HTMLImageElement} */
const image = $;
/** @type {(selector: string) => HTMLAudioElement} */
const audio = $;
/** @type {(selector: string) => SVGElement} */
const shape = $;

/** The elements that the host script drives, looked up once when it loads. */
export const el = {
  // Screens
  setup: element("#setupScreen"),
  welcome: element("#welcomeScreen"),
  splash: element("#splashScreen"),
  question: element("#questionScreen"),
  break: element("#breakScreen"),
  answers: element("#answersScreen"),
  final: element("#finalScreen"),
  scoreEntry: element("#scoreEntryScreen"),
  scoreEntryScreen: element("#scoreEntryScreen"),
  creator: element("#creatorScreen"),

  // Top bar
  quizName: element("#currentQuizName"),
  aboutBtn: button("#aboutButton"),
  helpBtn: button("#helpButton"),
  returnToStart: button("#returnToStartButton"),
  fullscreen: button("#fullscreenButton"),

  // Dialogs and overlays
  toast: element("#toast"),
  helpModal: element("#helpOverlay"),
  closeHelp: button("#closeHelpModal"),
  aboutModalOverlay: element("#aboutModalOverlay"),
  closeAboutBtn: button("#closeAboutBtn"),
  copyDiagnosticsBtn: button("#copyDiagnosticsBtn"),
  diagnosticsContent: element("#diagnosticsContent"),
  duplicateModalOverlay: element("#duplicateModalOverlay"),
  duplicatePackName: element("#duplicatePackName"),
  duplicateReplaceBtn: button("#duplicateReplaceBtn"),
  duplicateKeepBothBtn: button("#duplicateKeepBothBtn"),
  duplicateCancelBtn: button("#duplicateCancelBtn"),
  dropzoneOverlay: element("#dropzoneOverlay"),

  // Library screens
  importPackBtn: button("#libraryImportPackBtn"),
  createPackBtn: button("#studioCreatePackBtn"),
  creatorImportPackBtn: button("#studioImportPackBtn"),

  // Setup
  setupQuizTitle: element("#setupQuizTitle"),
  setupQuizDesc: element("#setupQuizDesc"),
  setupCoverImg: image("#setupCoverImg"),
  setupCoverPlaceholder: element("#setupCoverPlaceholder"),
  setupBadgeCategory: element("#setupBadgeCategory"),
  setupBadgeDifficulty: element("#setupBadgeDifficulty"),
  setupBadgeAudience: element("#setupBadgeAudience"),
  setupBadgeQuestions: element("#setupBadgeQuestions"),
  setupRoundPreview: element("#setupRoundPreview"),
  runQuiz: button("#runQuizButton"),
  printSheets: button("#printSheetsButton"),
  source: element("#questionSource"),
  /** @type {HTMLInputElement[]} */
  progressionModeRadios: $$('input[name="progressionMode"]'),
  autoTimerSubBox: element("#autoTimerSubBox"),
  timerConfigGroup: element("#timerConfigGroup"),
  timerSecondsInput: input("#timerSecondsInput"),
  splashConfigGroup: element("#splashConfigGroup"),
  splashSecondsInput: input("#splashSecondsInput"),
  themeSelect: select("#themeSelect"),
  teamNameInput: input("#teamNameInput"),
  addTeamButton: button("#addTeamButton"),
  removeAllTeamsButton: button("#removeAllTeamsButton"),
  teamList: element("#teamList"),
  teamCountNote: element("#teamCountNote"),

  // Welcome and countdown
  welcomeRoundPreview: element("#welcomeRoundPreview"),
  presenterQuizDescription: element("#presenterQuizDescription"),
  start: button("#startButton"),
  backToSetup: button("#backToSetupButton"),
  splashRoundLabel: element("#splashRoundLabel"),
  splashQuestionTitle: element("#splashQuestionTitle"),
  splashCountdownText: element("#splashCountdownText"),

  // Question
  questionRoundHeader: element("#questionRoundHeader"),
  qsRoundNum: element("#qsRoundNum"),
  qsQuestionNum: element("#qsQuestionNum"),
  qsQuestionTotal: element("#qsQuestionTotal"),
  progress: element("#progressDots"),
  qsCategoryBadge: element("#qsCategoryBadge"),
  qsCatIcon: element("#qsCatIcon"),
  questionCategory: element("#questionCategoryBadge"),
  text: element("#questionText"),
  qsTypeHint: element("#qsTypeHint"),
  media: element("#mediaArea"),
  mcOptions: element("#mcOptions"),
  nav: element("#navigation"),
  previous: button("#previousButton"),
  next: button("#nextButton"),

  // Audio player
  music: element("#musicControls"),
  audio: audio("#audioPlayer"),
  audioPlayPause: button("#audioPlayPauseBtn"),
  audioMute: button("#audioMuteBtn"),
  audioCurrentTime: element("#audioCurrentTime"),
  audioDuration: element("#audioDuration"),
  audioHintText: element("#audioHintText"),

  // Question timer
  timerContainer: element("#timerContainer"),
  waitMessage: element("#waitMessage"),
  timerText: element("#timerText"),
  timerIndicator: shape("#timerIndicatorCircle"),
  timerPlayPause: button("#timerPlayPauseBtn"),
  timerAddSeconds: button("#timerAddSecondsBtn"),

  // Break and answers
  breakTitle: element("#breakTitle"),
  breakMessage: element("#breakMessage"),
  showAnswers: button("#showAnswersButton"),
  answersLabel: element("#answersRoundLabel"),
  answersList: element("#answersList"),
  reviewControls: element("#reviewControls"),
  revealNextBtn: button("#revealNextButton"),
  revealNextBtnTop: button("#revealNextButtonTop"),
  revealAllBtn: button("#revealAllButton"),
  revealAllBtnTop: button("#revealAllButtonTop"),
  continue: button("#continueButton"),
  continueTop: button("#continueButtonTop"),

  // Scores and the final screen
  scoreEntryRoundLabel: element("#scoreEntryRoundLabel"),
  scoreEntrySubtitle: element("#scoreEntrySubtitle"),
  scoreInputList: element("#scoreInputList"),
  saveScoresButton: button("#saveScoresButton"),
  skipScoresButton: button("#skipScoresButton"),
  leaderboardPanel: element("#leaderboardPanel"),
  leaderboardList: element("#leaderboardList"),
  tiebreakBanner: element("#tiebreakBanner"),
  scoringGuidePanel: element("#scoringGuidePanel"),
  scoringGuideRanges: element("#scoringGuideRanges"),
  scoringGuideIntro: element("#scoringGuideIntro"),
  reviewAnswers: button("#reviewAnswersButton"),
  reviewAnswers2: button("#reviewAnswersButton2"),
  playAgain: button("#playAgainButton"),
  restart: button("#restartButton"),
  restart2: button("#restartButton2"),

  // Editor: header and tabs
  creatorBackToStudioBtn: button("#creatorBackToStudioBtn"),
  creatorHeaderPackTitle: element("#creatorHeaderPackTitle"),
  creatorDraftStatus: element("#creatorDraftStatus"),
  creatorDraftStatusText: element("#creatorDraftStatusText"),
  creatorStatusDismissBtn: button("#creatorStatusDismissBtn"),
  creatorHeaderFinalizeBtn: button("#creatorHeaderFinalizeBtn"),
  creatorHeaderPlayBtn: button("#creatorHeaderPlayBtn"),
  creatorHeaderExportBtn: button("#creatorHeaderExportBtn"),
  tabBtnDetails: button("#tabBtnDetails"),
  tabBtnQuestions: button("#tabBtnQuestions"),
  creatorQuestionsBadge: element("#creatorQuestionsBadge"),
  creatorTabDetails: element("#creatorTabDetails"),
  creatorTabQuestions: element("#creatorTabQuestions"),

  // Editor: details
  creatorQuizName: input("#creatorQuizName"),
  creatorAuthor: input("#creatorAuthor"),
  creatorPackId: input("#creatorPackId"),
  creatorPackVersion: input("#creatorPackVersion"),
  creatorCategory: input("#creatorCategory"),
  creatorDifficulty: select("#creatorDifficulty"),
  creatorAudience: select("#creatorAudience"),
  creatorThemeSelect: select("#creatorThemeSelect"),
  creatorDescription: textArea("#creatorDescription"),
  creatorDescCounter: element("#creatorDescCounter"),
  creatorTags: input("#creatorTags"),
  creatorCardPreviewContainer: element("#creatorCardPreviewContainer"),
  creatorChooseCoverBtn: button("#creatorChooseCoverBtn"),
  creatorRemoveCoverBtn: button("#creatorRemoveCoverBtn"),
  creatorCoverImageInput: input("#creatorCoverImageInput"),

  // Editor: questions
  creatorImportCSV: input("#creatorImportCSV"),
  creatorAddQuestion: button("#creatorAddQuestion"),
  creatorFinalizeQuiz: button("#creatorFinalizeQuiz"),
  creatorQuestionList: element("#creatorQuestionList"),
};
