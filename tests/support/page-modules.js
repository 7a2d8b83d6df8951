/**
 * Runs modules of the page that no script of it publishes yet in a window's page, as its own build would bundle them.
 */
import { buildSync } from "esbuild";

const PROJECT_FOLDER = new URL("../..", import.meta.url).pathname;

/**
 * A script that, run in a page, publishes the named exports of page modules under the same page-wide names.
 * @param {Record<string, string[]>} exportsByModule module path from the project folder → names
 */
export function publishingScript(exportsByModule) {
  const lines = Object.entries(exportsByModule).map(
    ([module, names]) => `import { ${names.join(", ")} } from "./${module}";\nObject.assign(window, { ${names} });`,
  );
  const { outputFiles } = buildSync({
    stdin: { contents: lines.join("\n"), resolveDir: PROJECT_FOLDER },
    bundle: true,
    write: false,
    format: "iife",
    target: "safari16",
  });
  return outputFiles[0].text;
}

/**
 * Publishes the named exports of page modules in a window's page, under the same page-wide names.
 * @param {import("./app.js").App} app
 * @param {Record<string, string[]>} exportsByModule module path from the project folder → names
 */
export async function publishInPage(app, exportsByModule) {
  await app.run((source) => {
    const script = document.createElement("script");
    script.textContent = source;
    document.head.append(script);
  }, publishingScript(exportsByModule));
}
