import assert from "node:assert/strict";
import { test } from "node:test";
import { sheetsFor } from "../../page/sheets/layout.js";
import { readSheetQuery, sheetPageAddress } from "../../page/sheets/query.js";

/** @param {string} query */
const sheetsOf = (query) =>
  sheetsFor(readSheetQuery(query).counts).map(
    ({ round, roundCount, tables }) =>
      `${round} of ${roundCount}: ${tables.map(({ first, last }) => `${first}-${last}`).join(" ")}`,
  );

test("each round with questions gets a sheet, in two tables above ten questions", () => {
  const cases = {
    "?rounds=10,0,12": ["1 of 3: 1-10", "3 of 3: 1-6 7-12"],
    "?rounds=1,11": ["1 of 2: 1-1", "2 of 2: 1-6 7-11"],
    "?rounds=,ten,-3,Infinity,2": ["5 of 5: 1-2"],
    "?rounds=": ["1 of 3: 1-10", "2 of 3: 1-10", "3 of 3: 1-10"],
  };
  for (const [query, sheets] of Object.entries(cases)) assert.deepEqual(sheetsOf(query), sheets, query);
});

test("a pack's name survives the way through the address", () => {
  const cases = [
    ['Q&A <b>"1+1" #2 100% 🎉&rounds=1', 'Q&A <b>"1+1" #2 100% 🎉&rounds=1'],
    ["Half \ud83c", "Half \ufffd"],
    ["", "Trivia Quiz Pack"],
  ];
  for (const [name, shown] of cases) {
    const { search } = new URL(sheetPageAddress(name, [10, 0, 12]), "https://example.test/");
    assert.deepEqual(readSheetQuery(search), { quizName: shown, counts: [10, 0, 12] });
  }
});
