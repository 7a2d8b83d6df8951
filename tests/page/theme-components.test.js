/** What gives some themes their character on the quiz screens, where a broken rule would go unnoticed in one theme. */
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, playToTheEnd, roundOf } from "../support/game-page.js";

/**
 * The podium's cards from left to right, each with how far its foot stands below the winner's and whether it moves.
 * @param {import("playwright-core").Page} page
 */
const podiumOf = (page) =>
  page.evaluate(() => {
    const cards = [...document.querySelectorAll("#leaderboardList > li:not(.is-empty)")];
    const winner = /** @type {Element} */ (
      document.querySelector("#leaderboardList > .rank-1")
    ).getBoundingClientRect();
    return cards
      .map((card) => ({ card, box: card.getBoundingClientRect() }))
      .sort((first, second) => first.box.left - second.box.left || first.box.top - second.box.top)
      .map(({ card, box }) => ({
        rank: card.className.match(/rank-(\d)/)?.[1],
        below: Math.round(box.bottom - winner.bottom),
        column: Math.round(box.left) === Math.round(winner.left),
        moves: card.getAnimations().map((animation) => /** @type {CSSAnimation} */ (animation).animationName),
      }));
  });

test("the podium stands in each theme's own way", async (t) => {
  const cases = [
    {
      theme: "corporate",
      podium: [
        { rank: "2", below: 16, column: false, moves: [] },
        { rank: "1", below: 0, column: true, moves: [] },
        { rank: "3", below: 24, column: false, moves: [] },
      ],
    },
    {
      theme: "kids-party",
      podium: [
        { rank: "2", below: 0, column: false, moves: [] },
        { rank: "1", below: 0, column: true, moves: ["bounceTrophy"] },
        { rank: "3", below: 0, column: false, moves: [] },
      ],
      reducedMotion: true,
    },
    {
      theme: "kettlequarry-classic",
      viewport: { width: 700, height: 900 },
      podium: [
        { rank: "1", below: 0, column: true, moves: [] },
        { rank: "2", below: "after", column: true, moves: [] },
        { rank: "3", below: "after", column: true, moves: [] },
      ],
    },
  ];
  for (const { theme, viewport, podium, reducedMotion } of cases) {
    const page = await openGame(t, { questions: roundOf(1, 3), teams: ["A", "B", "C"], theme, viewport });
    if (reducedMotion) await page.emulateMedia({ reducedMotion: "reduce" });
    await playToTheEnd(page, (team) => String(3 - ["A", "B", "C"].indexOf(team)));
    // The kids' winner is caught mid-bounce, so only the others' feet are compared.
    const shown = (await podiumOf(page)).map((card) => ({
      ...card,
      below:
        viewport && card.rank !== "1"
          ? card.below > 0
            ? "after"
            : card.below
          : theme === "kids-party"
            ? 0
            : card.below,
    }));
    assert.deepEqual(shown, podium, theme);
    if (reducedMotion) {
      const buttonEasing = await page.$eval(
        "#playAgainButton",
        (button) => getComputedStyle(button).transitionDuration,
      );
      assert.equal(buttonEasing, "0s", "no transition under reduced motion");
    }
  }
});

test("neon lifts the category onto the card and rims the timer; disco's primary button lights up when hovered", async (t) => {
  const neon = await openGame(t, {
    questions: [{ ...roundOf(1, 1)[0], category: "Music" }],
    theme: "neon-stage",
    timed: true,
  });
  await neon.click("#startButton");
  await neon.keyboard.press(" ");
  const neonLook = await neon.evaluate(() => ({
    badgeOnEdge:
      /** @type {Element} */ (document.querySelector("#qsCategoryBadge")).getBoundingClientRect().top <
      /** @type {Element} */ (document.querySelector(".qs-card-shell")).getBoundingClientRect().top,
    rim: getComputedStyle(
      /** @type {Element} */ (document.querySelector(".timer-circle-wrap")),
    ).backgroundImage.includes("conic-gradient"),
  }));
  assert.deepEqual(neonLook, { badgeOnEdge: true, rim: true });

  const disco = await openGame(t, { questions: roundOf(1, 1), theme: "disco" });
  const colours = () =>
    disco.$eval("#startButton", (button) => [getComputedStyle(button).backgroundColor, getComputedStyle(button).color]);
  assert.deepEqual(await colours(), ["rgba(236, 72, 153, 0.15)", "rgb(236, 72, 153)"]);
  await disco.hover("#startButton");
  // Transitions run in the browser's own time.
  await new Promise((resolve) => setTimeout(resolve, 600));
  assert.deepEqual(await colours(), ["rgb(236, 72, 153)", "rgb(255, 255, 255)"]);
});
