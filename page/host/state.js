import { textOf } from "../base/text.js";
import { isQuizScreen } from "../navigation/screens.js";
import { MAX_ROUND } from "../packs/rounds.js";

/** @typedef {Map<string, (number | undefined)[]>} RoundScoreTable Team name to scores by round; unscored is a gap. */

/** What every game starts from. Rounds and positions count from 0. */
const newGame = () => ({
  currentRound: 0,
  /** The position within the current round. */
  currentIndex: 0,
  /** The host has been told that the current round has no questions, so the next press passes it. */
  isEmptyRoundAnnounced: false,
  /** @type {"round" | "review"} Whether the answers screen leads on through the game or back to the final screen. */
  answerMode: "round",
  /** @type {RoundScoreTable} */
  roundScores: new Map(),
  pendingScoreRound: 0,
  hasReachedFinal: false,
});

/** The one game that is being set up or played. */
export const game = {
  ...newGame(),

  /** @type {QuizQuestion[]} The active pack's questions; during a preview, the one previewed question. */
  questions: [],
  currentQuizName: "",
  /** @type {string[]} */
  teams: [],
  activeScreen: "setup",
  isCustomFullscreen: false,

  /** @type {number | undefined} */
  timerInterval: undefined,
  /** The length that the timer's ring is measured against. */
  timerSeconds: 30,
  timeLeft: 30,
  timerPaused: false,
  /** @type {number | undefined} */
  audioCountdownInterval: undefined,
  /** @type {number | undefined} */
  splashInterval: undefined,
  splashPaused: false,
  /** Every clock stands still while the host is asked whether to leave. */
  isOnHold: false,

  isPreviewMode: false,
  /** @type {QuizQuestion[]} The active pack's questions while a preview runs. */
  prevQuestionsStore: [],
  previewScrollY: 0,
};

/** Back to the first question, without scores. The pack and the teams stay. */
export function resetGame() {
  Object.assign(game, newGame());
}

export const roundQuestions = (round = game.currentRound) =>
  game.questions.filter((question) => question.round === round + 1);

/** @returns {QuizQuestion | undefined} Nothing in a round without questions. */
export const currentQuestion = () => roundQuestions()[game.currentIndex];

/** The highest round number that a game can reach: fractions and numbers above the limit don't count. */
export function totalRounds() {
  return game.questions
    .map((question) => Number(textOf(question.round)))
    .filter((round) => Number.isInteger(round) && round <= MAX_ROUND)
    .reduce((highest, round) => Math.max(highest, round), 0);
}

export const isLastRound = () => game.currentRound >= totalRounds() - 1;

/** Whether the questions are in use, by a quiz or by the editor's preview. */
export const isGameRunning = () => game.isPreviewMode || isQuizScreen(game.activeScreen);
