import { el } from "../ui/elements.js";
import { html, render } from "../ui/html.js";
import { buildLeaderboard } from "./leaderboard.js";
import { scoringBands } from "./standings.js";
import { game } from "./state.js";

/** The leaderboard when teams played; otherwise a guide by which each table rates itself. */
export function showResults() {
  const hasTeams = game.teams.length > 0;
  game.hasReachedFinal = true;
  el.leaderboardPanel.hidden = !hasTeams;
  el.scoringGuidePanel.hidden = hasTeams;
  if (hasTeams) buildLeaderboard();
  else buildFallbackScoringGuide();
}

function buildFallbackScoringGuide() {
  const questionCount = game.questions.length;
  const bands = scoringBands(questionCount).map(
    ({ low, high, label }) => html`<div><strong>${low}–${high}</strong><span>${label}</span></div>`,
  );
  el.scoringGuideIntro.textContent = `Scoring guide for ${questionCount} questions:`;
  render(el.scoringGuideRanges, bands);
}
