import { $, $$ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { elementOf, html } from "../ui/html.js";
import { showToast } from "../ui/toast.js";
import { leaveRound } from "./flow.js";
import { game, roundQuestions } from "./state.js";

/** @returns {HTMLInputElement[]} One for each team, in the teams' order. */
const scoreFields = () => $$(".score-row-input", el.scoreInputList);

/** @param {HTMLInputElement} field */
const scoreIn = (field) => Number.parseInt(field.value, 10);

const highestScore = () => roundQuestions(game.pendingScoreRound).length;

/** Whether this game has scores, saved or still being typed. */
export const hasEnteredScores = () =>
  game.roundScores.size > 0 || (game.activeScreen === "scoreEntry" && scoreFields().some((field) => field.value));

/** @param {number} roundIndex */
export function showScoreEntry(roundIndex) {
  game.pendingScoreRound = roundIndex;
  const round = `Round ${roundIndex + 1}`;
  el.scoreEntryRoundLabel.textContent = `${round} Scores`;
  el.scoreEntrySubtitle.textContent = `Enter each team's correct answers for ${round} (max: ${highestScore()})`;
  el.scoreInputList.replaceChildren(...game.teams.map(scoreRow));
  window.AppRouter.navigate("scoreEntry");
  scoreFields()[0]?.focus();
}

/** @param {string} name */
function scoreRow(name) {
  const max = highestScore();
  const row = elementOf(html`
    <div class="score-row">
      <span class="score-row-name">${name}</span>
      <input class="score-row-input" type="number" min="0" max="${max}" data-team="${name}"
        value="${game.roundScores.get(name)?.[game.pendingScoreRound]}" aria-label="Score for ${name}">
      <span class="score-row-max">/ ${max}</span>
    </div>`);
  const field = $("input", row);
  field.addEventListener("input", () => field.classList.remove("input-error"));
  return row;
}

export function saveAndContinue() {
  const max = highestScore();
  const fields = scoreFields();
  const failing = fields.filter((field) => !(scoreIn(field) >= 0 && scoreIn(field) <= max));
  for (const field of fields) field.classList.toggle("input-error", failing.includes(field));
  if (failing.length > 0) return showToast(`Scores must be between 0 and ${max} (questions in this round)`);
  saveScores();
  leaveRound();
}

/** An empty next round keeps this screen up; saving again then replaces the same round's scores. */
function saveScores() {
  for (const [index, field] of scoreFields().entries()) {
    const name = game.teams[index];
    const scores = game.roundScores.get(name) ?? [];
    scores[game.pendingScoreRound] = scoreIn(field);
    game.roundScores.set(name, scores);
  }
}
