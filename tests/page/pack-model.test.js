import assert from "node:assert/strict";
import { test } from "node:test";
import { countsOf } from "../../page/packs/counts.js";
import { isSafePackId } from "../../page/packs/pack-id.js";
import { isValidPackVersion } from "../../page/packs/pack-release.js";
import { formatQuizName } from "../../page/packs/quiz-name.js";

test("release versions", () => {
  for (const version of ["1.0.0", "1.1.0-beta.1", " 2.10.3\n", "01.02.03", "1.0.0-rc-1"]) {
    assert.ok(isValidPackVersion(version), version);
  }
  for (const version of ["1.0", "1.0.0.0", "v1.0.0", "1.0.0+build.5", "1.0.0-", "1.0.0-a_b", "", 1, null, ["1.0.0"]]) {
    assert.ok(!isValidPackVersion(version), String(version));
  }
});

test("display names lose one .csv and their hyphens, and nothing else", () => {
  const names = ["Pub-Quiz.CSV", " a--b.csv.csv", "my-pack.kqquiz"];
  assert.deepEqual(names.map(formatQuizName), ["Pub Quiz", " a  b.csv", "my pack.kqquiz"]);
});

test("an id is safe only when it names one folder inside the library", () => {
  assert.deepEqual(["", ".", "..", "a..b", "a/b", "a\\b", 7].filter(isSafePackId), []);
  assert.ok(["v1.2", ".hidden", "__proto__", "123", "Café night"].every(isSafePackId));
});

test("counts take distinct rounds, with 0 and what is no number as round 1", () => {
  const questions = [0, 1, "x", undefined, { toString: 1 }, 3, "3"].map((round) => ({ round }));
  assert.deepEqual(countsOf({ questions, questionCount: 99 }), { questionCount: 7, roundCount: 2 });
  assert.deepEqual(countsOf({ questions: [] }), { questionCount: 0, roundCount: 1 });
  assert.deepEqual(countsOf({ questionCount: 12 }), { questionCount: 12, roundCount: 1 });
});
