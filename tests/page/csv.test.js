import assert from "node:assert/strict";
import { test } from "node:test";
import { parseCSV, questionsFromCSV } from "../../page/packs/csv.js";

const HEADER = "round,type,question,answer,media";

test("text splits into rows of trimmed cells", () => {
  /** @type {[string, string[][]][]} */
  const cases = [
    ["a,b\nc\r\nd\re\n", [["a", "b"], ["c"], ["d"], ["e"]]],
    ["\n , ,\na,,\n\n", [["a", "", ""]]],
    ['" say ""hi"",\r\nthen ",next', [['say "hi",\r\nthen', "next"]]],
    ['ab"c,d"e,""', [["abc,de", ""]]],
    ['a,"open\nb,c', [["a", "open\nb,c"]]],
  ];
  for (const [text, rows] of cases) assert.deepEqual(parseCSV(text), rows, text);
});

test("columns match by name, in any order and case, and further ones are kept", () => {
  const text =
    '\uFEFF"Media", TYPE ,Round,Question,answer,OptionA,__proto__\nx.png,Image,0x2,Who?,Me,spare,p,extra\n,text,+1000,Q,A';
  assert.equal(
    JSON.stringify(questionsFromCSV(text)),
    '[{"media":"x.png","type":"image","round":2,"question":"Who?","answer":"Me","optiona":"spare","__proto__":"p"},' +
      '{"media":"","type":"text","round":1000,"question":"Q","answer":"A","optiona":"","__proto__":""}]',
  );
});

test("a multiple-choice answer is a letter, or the one option that it repeats, or else A", () => {
  const read = (/** @type {string} */ answer) =>
    questionsFromCSV(`${HEADER},optionA,optionB,optionC,optionD\n1,MC,Q,${answer},,D,Paris,Rome,rome`)[0];
  const options = { A: "D", B: "Paris", C: "Rome", D: "rome" };
  assert.deepEqual(read("c"), { round: 1, type: "mc", question: "Q", answer: "C", media: "", options });
  assert.deepEqual(
    ["d", "PARIS", "Rome", "Oslo"].map((answer) => read(answer).answer),
    ["D", "B", "A", "A"],
  );
  assert.deepEqual(questionsFromCSV(`${HEADER}\n1,mc,Q,b,`)[0].options, { A: "", B: "", C: "", D: "" });
});

test("the first problem refuses the whole file", () => {
  const cases = [
    ["", "The CSV has no question rows."],
    [`${HEADER}\n,,`, "The CSV has no question rows."],
    ["answer,type,question\n1,2,3", "Missing CSV columns: round, media"],
    ...["1.5", "0", "-1", "Infinity", "1e999", "", "one"].map((round) => [
      `${HEADER}\n\n${round},audio,Q,A`,
      "Row 2: round must be a positive integer.",
    ]),
    ...["1001", "1000000000", "0x3E9"].map((round) => [
      `${HEADER}\n${round},text,Q,A`,
      "Row 2: round must be at most 1000.",
    ]),
    [`${HEADER}\n1,text,Q,A\n1,Audio,,A`, 'Row 3: invalid type "audio".'],
    [`${HEADER}\n1,text,Q, `, "Row 2: question and answer are required."],
  ];
  for (const [text, message] of cases) assert.throws(() => questionsFromCSV(text), { message }, text);
});

test("a header of many empty columns costs each row its named columns only", () => {
  // A cell that a row lacks is looked for along the arrays' prototype chain; a trap at its end counts those looks.
  let absentCellReads = 0;
  const chainEnd = Object.getPrototypeOf(Array.prototype);
  const counter = new Proxy(chainEnd, {
    get(target, key, receiver) {
      if (typeof key === "string" && /^\d+$/.test(key)) absentCellReads++;
      return Reflect.get(target, key, receiver);
    },
  });
  const readsFor = (/** @type {number} */ emptyColumns) => {
    const text = `${HEADER}${",".repeat(emptyColumns)}\n${"1,text,Q,A,\n".repeat(50)}`;
    absentCellReads = 0;
    Object.setPrototypeOf(Array.prototype, counter);
    try {
      const questions = questionsFromCSV(text);
      assert.deepEqual(questions[49], { round: 1, type: "text", question: "Q", answer: "A", media: "", "": "" });
    } finally {
      Object.setPrototypeOf(Array.prototype, chainEnd);
    }
    return absentCellReads;
  };
  assert.equal(readsFor(20_000), readsFor(200));
});
