/** The README and the documents point only at files that are there, so that a moved file can't leave a map that lies. */
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

const ROOT = new URL("../../", import.meta.url).pathname;
/**
 * A quoted path that begins at one of the repository's own top-level entries names a file of the repository; what a
 * build makes, in `build/`, is not among them.
 */
const TOP_LEVEL = new Set(
  execFileSync("git", ["ls-files"], { cwd: ROOT, encoding: "utf8" })
    .split("\n")
    .map((name) => name.split("/")[0])
    .filter((name) => name && !name.startsWith(".")),
);

/**
 * The repository paths that a document names, from the repository's root: those in backquotes and its links.
 * @param {string} document
 */
function namedPaths(document) {
  const text = readFileSync(path.join(ROOT, document), "utf8");
  const quoted = [...text.matchAll(/`([^`\s]+\/[^`\s]*)`/g)]
    .map((match) => match[1])
    .filter((name) => TOP_LEVEL.has(name.split("/")[0]));
  const linked = [...text.matchAll(/\]\(([^)#\s:]+)\)/g)].map((match) =>
    path.relative(ROOT, path.join(ROOT, path.dirname(document), match[1])),
  );
  return [...quoted, ...linked];
}

test("every path that the README and the documents name is in the repository", () => {
  const documents = [
    "README.md",
    ...readdirSync(path.join(ROOT, "docs"))
      .filter((name) => name.endsWith(".md"))
      .map((name) => `docs/${name}`),
  ];
  assert.ok(documents.includes("docs/code-map.md"));
  const named = documents.flatMap((document) => namedPaths(document).map((name) => ({ document, name })));
  assert.ok(named.length > 40, "the documents name their files");
  const missing = named.filter(({ name }) => !existsSync(path.join(ROOT, name)));
  assert.deepEqual(missing, []);
});
