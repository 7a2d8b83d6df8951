import { readTextList, writeKey } from "../base/key-value.js";
import { counted } from "../base/text.js";
import { $ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { elementOf, html } from "../ui/html.js";
import { showToast } from "../ui/toast.js";
import { game } from "./state.js";

const TEAMS_KEY = "triviaNight.teams";

export function loadTeams() {
  game.teams = [...new Set(readTextList(TEAMS_KEY))];
}

function saveTeams() {
  writeKey(TEAMS_KEY, JSON.stringify(game.teams));
}

/** @param {string[]} teams */
function changeTeams(teams) {
  game.teams = teams;
  saveTeams();
  renderTeamChips();
}

export function addTeam() {
  const name = el.teamNameInput.value.trim();
  if (!name) return;
  if (game.teams.includes(name)) return showToast(`"${name}" is already added`);
  changeTeams([...game.teams, name]);
  el.teamNameInput.value = "";
  el.teamNameInput.focus();
}

/** @param {number} index */
function removeTeam(index) {
  changeTeams(game.teams.filter((_, position) => position !== index));
}

export function removeAllTeams() {
  if (game.teams.length === 0) return;
  changeTeams([]);
  showToast("Player list cleared.");
}

export function renderTeamChips() {
  const teamCount = game.teams.length;
  el.teamList.replaceChildren(...game.teams.map(teamChip));
  el.teamCountNote.textContent =
    teamCount === 0 ? "No players added — scoring will be skipped" : `${counted(teamCount, "player")} registered`;
  el.removeAllTeamsButton.disabled = teamCount === 0;
}

/**
 * @param {string} name
 * @param {number} index
 */
function teamChip(name, index) {
  const chip = elementOf(html`<span class="team-chip">${name} <button class="team-chip-remove" type="button"
    aria-label="Remove ${name}" title="Remove">×</button></span>`);
  $("button", chip).addEventListener("click", () => removeTeam(index));
  return chip;
}
