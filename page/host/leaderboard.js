import { el } from "../ui/elements.js";
import { elementOf, html, render } from "../ui/html.js";
import { startAutoScroll } from "./auto-scroll.js";
import { standingsOf } from "./standings.js";
import { game } from "./state.js";

/** @import { Standing } from "./standings.js" */

const MEDALS = ["🥇", "🥈", "🥉"];

export function buildLeaderboard() {
  const standings = standingsOf(game.teams, game.roundScores);
  /** @param {number} rank */
  const teamsAt = (rank) => standings.filter((standing) => standing.rank === rank);
  const podium = MEDALS.map((medal, index) => podiumCard(index + 1, medal, teamsAt(index + 1)));
  const lowerRanks = standings.filter(({ rank }) => rank > MEDALS.length);

  render(el.leaderboardList, podium);
  render(leaderboardGrid(), lowerRanks.map(gridEntry));
  el.tiebreakBanner.hidden = teamsAt(1).length < 2;
  startAutoScroll(leaderboardGrid());
}

/** The list of the ranks below the podium; the first leaderboard makes it. */
function leaderboardGrid() {
  /** @type {typeof el & { leaderboardGrid?: HTMLElement }} */
  const registry = el;
  if (!registry.leaderboardGrid) {
    registry.leaderboardGrid = elementOf(html`<ol class="leaderboard-grid"></ol>`);
    el.leaderboardList.after(registry.leaderboardGrid);
  }
  return registry.leaderboardGrid;
}

/**
 * @param {number} rank
 * @param {string} medal
 * @param {Standing[]} group Nobody when a tie above has used the rank up; the card then only keeps its place.
 */
function podiumCard(rank, medal, group) {
  if (group.length === 0) return html`<li class="leaderboard-row rank-${rank} is-empty"></li>`;
  const names = group.map(({ name }) => html`<div class="tied-name">${name}</div>`);
  // Tied names are listed twice, so that their scrolling loops without a jump.
  const nameBox =
    group.length === 1
      ? html`<div class="leaderboard-name">${names}</div>`
      : html`<div class="leaderboard-name marquee"><div class="marquee-content">${names}${names}</div></div>`;
  return leaderboardRow(group[0], medal, nameBox);
}

/** @param {Standing} standing */
const gridEntry = (standing) =>
  leaderboardRow(standing, `#${standing.rank}`, html`<div class="leaderboard-name">${standing.name}</div>`);

/**
 * @param {Standing} standing
 * @param {string} medal
 * @param {ReturnType<typeof html>} nameBox
 */
function leaderboardRow({ rank, total, scores }, medal, nameBox) {
  const badges = scores.flatMap((score, round) =>
    score === undefined ? [] : html`<span class="round-badge">R${round + 1}: ${score}</span>`,
  );
  return html`
    <li class="leaderboard-row rank-${rank}">
      <div class="leaderboard-medal">${medal}</div>
      <div class="leaderboard-details">${nameBox}<div class="round-badges">${badges}</div></div>
      <div class="leaderboard-total">${total}<small>pts</small></div>
    </li>`;
}
