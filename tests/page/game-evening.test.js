/** A quiz evening from the welcome screen to the final one: rounds, reveals, scores, the podium and the ways out. */
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  leaderboardOf,
  openGame,
  playToTheEnd,
  question,
  roundOf,
  screenOf,
  shownText,
  toastOf,
} from "../support/game-page.js";

/** @typedef {import("playwright-core").Page} Page */

test("ties share a podium card, rank by competition, and call for a tiebreaker", async (t) => {
  const cases = [
    {
      totals: [12, 12, 9],
      podium: ["-", "🥇 A+B+A+B 12", "🥉 C 9"],
      below: [],
      tiebreak: true,
    },
    {
      totals: [12, 5, 12, 12],
      podium: ["-", "🥇 A+C+D+A+C+D 12", "-"],
      below: ["#4 B 5"],
      tiebreak: true,
    },
    {
      totals: [10, 15, 20, 15],
      podium: ["🥈 B+D+B+D 15", "🥇 C 20", "-"],
      below: ["#4 A 10"],
      tiebreak: false,
    },
    {
      totals: [1, 2, 3, 4, 5],
      podium: ["🥈 D 4", "🥇 E 5", "🥉 C 3"],
      below: ["#4 B 2", "#5 A 1"],
      tiebreak: false,
    },
    { totals: [7], podium: ["-", "🥇 A 7", "-"], below: [], tiebreak: false },
  ];
  for (const { totals, ...expected } of cases) {
    const teams = totals.map((_, index) => String.fromCharCode(65 + index));
    const page = await openGame(t, { questions: roundOf(1, 20), teams });
    await playToTheEnd(page, (team) => String(totals[teams.indexOf(team)]));
    const board = await leaderboardOf(page);
    board.podium = board.podium.map((row) => row.replace(/ \[.*\]$/, ""));
    board.below = board.below.map((row) => row.replace(/ \[.*\]$/, ""));
    assert.deepEqual(board, expected, totals.join(", "));
  }
});

test("any team name scores as itself, and a skipped round is a gap that counts 0", async (t) => {
  const teams = ["__proto__", "<b>Bold</b>", `"Quoted" & 'apostrophed'`, "constructor", "hasOwnProperty"];
  const questions = [...roundOf(1, 3), ...roundOf(2, 3), ...roundOf(3, 3)];
  const page = await openGame(t, { questions, teams });
  assert.deepEqual(
    await page.$$eval("#teamList .team-chip", (chips) => chips.map((chip) => chip.firstChild?.textContent?.trim())),
    teams,
  );
  /** @type {Record<string, number[]>} */
  const scores = { "Round 1 Scores": [3, 2, 1, 0, 1], "Round 3 Scores": [1, 1, 3, 0, 2] };
  await playToTheEnd(page, (team, round) => (scores[round] ? String(scores[round][teams.indexOf(team)]) : null));

  assert.deepEqual(await leaderboardOf(page), {
    podium: [
      "-",
      `🥇 __proto__+"Quoted" & 'apostrophed'+__proto__+"Quoted" & 'apostrophed' 4 [R1: 3 R3: 1]`,
      "🥉 <b>Bold</b>+hasOwnProperty+<b>Bold</b>+hasOwnProperty 3 [R1: 2 R3: 1]",
    ],
    below: ["#5 constructor 0 [R1: 0 R3: 0]"],
    tiebreak: true,
  });
});

test("every pack can be played to the end, through rounds without questions", async (t) => {
  const cases = [
    {
      name: "an empty first round",
      questions: [...roundOf(2, 1), ...roundOf(3, 1)],
      teams: [],
      toasts: ["This round has no questions."],
      guide: "Scoring guide for 2 questions:",
    },
    {
      name: "a gap between rounds, with teams",
      questions: [...roundOf(1, 2), ...roundOf(3, 2)],
      teams: ["Owls"],
      toasts: ["This round has no questions."],
      board: ["-", "🥇 Owls 2 [R1: 1 R3: 1]", "-"],
    },
    {
      name: "a fractional highest round",
      questions: [...roundOf(1, 1), ...roundOf(2, 1), question({ round: 2.5 })],
      teams: ["Owls"],
      toasts: [],
      board: ["-", "🥇 Owls 2 [R1: 1 R2: 1]", "-"],
    },
    {
      name: "no questions at all",
      questions: [],
      teams: ["Owls"],
      toasts: ["This round has no questions."],
      board: ["-", "🥇 Owls 0", "-"],
    },
  ];
  for (const { name, questions, teams, toasts, guide, board } of cases) {
    const page = await openGame(t, { questions, teams });
    assert.deepEqual(await playToTheEnd(page), toasts, name);
    if (guide) assert.equal(await shownText(page, "#scoringGuideIntro"), guide, name);
    else assert.deepEqual((await leaderboardOf(page)).podium, board, name);
  }
});

test("an empty round shows its toast once, and the next press goes on from where it was pressed", async (t) => {
  const page = await openGame(t, { questions: [...roundOf(1, 1), ...roundOf(3, 1)], teams: ["Owls"] });
  await page.click("#startButton");
  await page.keyboard.press("ArrowRight");
  await page.click("#showAnswersButton");
  await page.click("#revealAllButton");
  await page.click("#continueButton");
  await page.fill(".score-row-input", "1");
  await page.click("#saveScoresButton");
  assert.deepEqual([await screenOf(page), await toastOf(page)], ["scoreEntry", "This round has no questions."]);
  await page.fill(".score-row-input", "0");
  await page.click("#saveScoresButton");
  assert.deepEqual([await screenOf(page), await shownText(page, "#questionText")], ["question", "R3 Q1"]);
  assert.equal(await shownText(page, "#qsRoundNum"), "3");
  await playToTheEnd(page, () => "1");
  assert.deepEqual(
    (await leaderboardOf(page)).podium,
    ["-", "🥇 Owls 1 [R1: 0 R3: 1]", "-"],
    "the second save replaced the first",
  );
});

test("score entry takes whole numbers from 0 to the round's count, and nothing else", async (t) => {
  const page = await openGame(t, {
    questions: [...roundOf(1, 10), ...roundOf(2, 1)],
    teams: ["A", "B", "C", "D", "E"],
  });
  await page.click("#startButton");
  for (let question = 0; question < 10; question++) await page.keyboard.press("ArrowRight");
  await page.click("#showAnswersButton");
  await page.click("#revealAllButton");
  await page.click("#continueButton");
  assert.deepEqual(
    [await shownText(page, "#scoreEntryRoundLabel"), await shownText(page, "#scoreEntrySubtitle")],
    ["Round 1 Scores", "Enter each team's correct answers for Round 1 (max: 10)"],
  );
  assert.equal(await page.evaluate(() => document.activeElement?.getAttribute("data-team")), "A");

  const fields = await page.$$(".score-row-input");
  const typed = ["10", "11", "-1", "", "7.9"];
  for (const [index, field] of fields.entries()) await field.fill(typed[index]);
  await page.click("#saveScoresButton");
  assert.equal(await toastOf(page), "Scores must be between 0 and 10 (questions in this round)");
  assert.deepEqual(
    await page.$$eval(".score-row-input", (all) => all.map((field) => field.classList.contains("input-error"))),
    [false, true, true, true, false],
  );
  await fields[1].fill("1");
  assert.equal(await fields[1].evaluate((field) => field.classList.contains("input-error")), false, "typing clears it");
  await fields[2].fill("0");
  await fields[3].fill("3");
  await page.click("#saveScoresButton");
  await playToTheEnd(page, () => null);
  assert.deepEqual(await leaderboardOf(page), {
    podium: ["🥈 E 7 [R1: 7]", "🥇 A 10 [R1: 10]", "🥉 D 3 [R1: 3]"],
    below: ["#4 B 1 [R1: 1]", "#5 C 0 [R1: 0]"],
    tiebreak: false,
  });
});

test("without teams the final screen rates the whole pack in bands, leaving out a band that holds no score", async (t) => {
  const cases = [
    [
      50,
      [
        "45–50 Trivia royalty",
        "38–44 Kettle Quarry heroes",
        "28–37 Strong showing",
        "18–27 Respectable effort",
        "0–17 Excellent team name",
      ],
    ],
    [
      10,
      [
        "9–10 Trivia royalty",
        "8–8 Kettle Quarry heroes",
        "6–7 Strong showing",
        "4–5 Respectable effort",
        "0–3 Excellent team name",
      ],
    ],
    [1, ["1–1 Trivia royalty", "0–0 Respectable effort"]],
    [6, ["5–6 Trivia royalty", "3–4 Strong showing", "2–2 Respectable effort", "0–1 Excellent team name"]],
  ];
  for (const [count, bands] of cases) {
    const page = await openGame(t, { questions: roundOf(1, /** @type {number} */ (count)) });
    await playToTheEnd(page);
    assert.equal(await shownText(page, "#scoringGuideIntro"), `Scoring guide for ${count} questions:`);
    assert.deepEqual(
      await page.$$eval("#scoringGuideRanges > *", (all) =>
        all.map((band) => [...band.children].map((part) => part.textContent).join(" ")),
      ),
      bands,
      `${count} questions`,
    );
    assert.equal(await page.isVisible("#leaderboardPanel"), false);
  }
});

/**
 * Where the game stands, as the room sees it.
 * @param {Page} page
 */
const positionOf = async (page) =>
  `${await screenOf(page)} ${await shownText(page, "#questionText")} ${await shownText(page, "#timerText")}`;

test("the ways out ask before scores are lost, and a refusal leaves the game untouched", async (t) => {
  const page = await openGame(t, { questions: [...roundOf(1, 1), ...roundOf(2, 2)], teams: ["Owls"], timed: true });
  /** @type {string[]} */
  const prompts = [];
  let answer = false;
  page.on("dialog", (dialog) => {
    prompts.push(dialog.message());
    return answer ? dialog.accept() : dialog.dismiss();
  });
  const ROUTER_SENTENCE = "You have an active quiz running. Are you sure you want to exit to the main menu?";
  const pageQuestion = () => shownText(page, "#confirmationModalMessage");

  // Nothing is at stake yet: the browser's own prompt asks, and refusing it keeps the question with its timer.
  await page.click("#startButton");
  await page.keyboard.press(" ");
  await page.clock.runFor(5000);
  await page.click("#returnToStartButton");
  assert.deepEqual([prompts, await pageQuestion()], [[ROUTER_SENTENCE], null]);
  assert.equal(await positionOf(page), "question R1 Q1 25");
  await page.clock.runFor(1000);
  assert.equal(await positionOf(page), "question R1 Q1 24");

  // Once scores are in, the page's own dialog asks, and every clock holds while it does.
  await page.keyboard.press("ArrowRight");
  await page.click("#showAnswersButton");
  await page.click("#revealAllButton");
  await page.click("#continueButton");
  await page.fill(".score-row-input", "1");
  await page.click("#saveScoresButton");
  await page.clock.runFor(3000);
  const ways = ["#returnToStartButton", "#topbarLogoImg", "#topbarBrand"];
  for (const way of ways) {
    prompts.length = 0;
    await page.click(way);
    assert.deepEqual([prompts, await pageQuestion()], [[], ROUTER_SENTENCE], way);
    await page.clock.runFor(10_000);
    await page.click("#confirmationModalCancelBtn");
    assert.equal(await positionOf(page), "question R2 Q1 30", way);
  }
  await page.keyboard.press("Escape");
  assert.equal(await positionOf(page), "question R2 Q1 30");

  await playToTheEnd(page, () => "2");
  assert.deepEqual((await leaderboardOf(page)).podium, ["-", "🥇 Owls 3 [R1: 1 R2: 2]", "-"], "the scores survived");

  // At the end nothing more is lost: the desktop would not ask, and the browser asks as always.
  prompts.length = 0;
  answer = true;
  await page.click("#restartButton");
  assert.deepEqual([prompts, await screenOf(page)], [[ROUTER_SENTENCE], "home"]);
});

test("scores being typed are at stake too, and leaving with them starts the next game afresh", async (t) => {
  const page = await openGame(t, { questions: [...roundOf(1, 1), ...roundOf(2, 1)], teams: ["Owls", "Bats"] });
  page.on("dialog", (dialog) => dialog.accept());
  await page.click("#startButton");
  await page.keyboard.press("ArrowRight");
  await page.click("#showAnswersButton");
  await page.click("#revealAllButton");
  await page.click("#continueButton");
  await page.fill(".score-row-input >> nth=1", "1");
  await page.click("#returnToStartButton");
  assert.equal(await shownText(page, "#confirmationModalTitle"), "Leave the quiz?");
  await page.click("#confirmationModalCancelBtn");
  assert.equal(await page.inputValue(".score-row-input >> nth=1"), "1");
  await page.click("#saveScoresButton");
  assert.equal(await screenOf(page), "scoreEntry", "one field is still empty");

  await page.click("#returnToStartButton");
  await page.click("#confirmationModalConfirmBtn");
  assert.equal(await screenOf(page), "home");
  await page.click('.poster-card[data-pack-id="test-pack"] [data-action="play"]');
  await page.click("#runQuizButton");
  await playToTheEnd(page, () => "1");
  assert.deepEqual((await leaderboardOf(page)).podium, ["-", "🥇 Owls+Bats+Owls+Bats 2 [R1: 1 R2: 1]", "-"]);
});
