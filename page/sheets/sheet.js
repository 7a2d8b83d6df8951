import { html } from "../ui/html.js";

/** @param {import("./layout.js").Table} table */
function tableMarkup({ first, last }) {
  const numbers = Array.from({ length: last - first + 1 }, (_, index) => first + index);
  const lines = numbers.map(
    (number) => html`
      <tr>
        <td class="question-number">${number}</td>
        <td><div class="answer-line"></div></td>
        <td class="score"><div class="score-box"></div></td>
      </tr>`,
  );
  return html`
    <table>
      <thead>
        <tr>
          <th class="question-number">#</th>
          <th>Your Answers (Q${first} - Q${last})</th>
          <th class="score">Score</th>
        </tr>
      </thead>
      <tbody>${lines}</tbody>
    </table>`;
}

/**
 * @param {string} quizName
 * @param {import("./layout.js").Sheet} sheet
 */
export function sheetMarkup(quizName, { round, roundCount, tables }) {
  return html`
    <article class="print-page">
      <header class="sheet-header">
        <img src="logo.png" alt="KettleQuarry Logo">
        <div>
          <h1>${quizName}</h1>
          <p>Player Answer Sheet</p>
        </div>
      </header>
      <dl class="team-card">
        <div><dt>Team / Player Name</dt><dd></dd></div>
        <div><dt>Round</dt><dd>Round ${round} of ${roundCount}</dd></div>
        <div><dt>Table / ID</dt><dd></dd></div>
        <div><dt>Score (Host Use)</dt><dd class="points">PTS</dd></div>
      </dl>
      <div class="answer-tables" style="--line-count: ${tables[0].last}">${tables.map(tableMarkup)}</div>
      <footer class="sheet-footer">
        <span>Please submit this answer sheet to the host at the end of the round.</span>
        <span>Powered by <strong><span>Kettle</span>Quarry</strong></span>
      </footer>
    </article>`;
}
