/**
 * The two big transfers: a 50 MiB package installed from disk against `unzip` and `sync`, and a 200 MiB verified
 * download from a loopback server against `curl | tee | sha256sum` with the file then synced, as the download syncs it.
 */
import { execFile, spawn } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:https";
import path from "node:path";
import { promisify } from "node:util";
import { strToU8, zipSync } from "fflate";
import { newProfile } from "../tests/support/app.js";
import { publishInPage } from "../tests/support/page-modules.js";
import { makeCertificate } from "../tests/support/tls.js";
import { alternate, duration, mebibytes, median, ratioFigure, spread } from "./figures.js";
import { peakWhile, processTree, rssOf } from "./processes.js";
import { hostOf, openWindow } from "./window.js";

/** @typedef {import("../tests/support/app.js").App} App */
/** @typedef {import("./figures.js").Figure} Figure */

const run = promisify(execFile);

/** @param {() => Promise<unknown>} work */
async function timed(work) {
  const began = performance.now();
  await work();
  return performance.now() - began;
}

/** Writes what every file system holds in its cache to its disk, and answers how long that took. */
const sync = () => timed(() => run("sync"));

/**
 * A package just under the install's limit of 50 MiB: twenty pictures of 2.44 MiB that don't compress, as photos
 * don't, with a question for each and thirty text questions.
 */
function fiftyMiBPackage() {
  const pictures = Array.from({ length: 20 }, (_, index) => `picture-${String(index + 1).padStart(2, "0")}.jpg`);
  const questions = [
    ...pictures.map((name, index) => ({
      round: 1 + Math.floor(index / 10),
      type: "image",
      category: "Pictures",
      question: `What does picture ${index + 1} show?`,
      answer: `Its answer ${index + 1}`,
      media: `media/${name}`,
    })),
    ...Array.from({ length: 30 }, (_, index) => ({
      round: 3 + Math.floor(index / 10),
      type: "text",
      category: "General Knowledge",
      question: `Text question ${index + 1}?`,
      answer: `Answer ${index + 1}`,
      media: "",
    })),
  ];
  const manifest = { formatVersion: 1, type: "kqquiz", id: "bench-fifty", name: "Bench Fifty", packVersion: "1.0.0" };
  return zipSync({
    "manifest.json": strToU8(JSON.stringify(manifest)),
    "quiz.json": strToU8(JSON.stringify({ name: "Bench Fifty", theme: "kettlequarry-classic", questions })),
    ...Object.fromEntries(pictures.map((name) => [`media/${name}`, randomBytes(2_560_000)])),
  });
}

/**
 * @param {App} app
 * @param {{ repetitions: number }} counts
 * @returns {Promise<Figure>}
 */
export async function measureInstall(app, { repetitions }) {
  // In the data folder, where the page may read without a dialog.
  const folder = path.join(app.dataFolder, "bench");
  mkdirSync(folder, { recursive: true });
  const file = path.join(folder, "Bench Fifty.kqquiz");
  const bytes = fiftyMiBPackage();
  writeFileSync(file, bytes);
  // The import pipeline's first stage, which no script publishes: the install reads the file as an import does.
  await publishInPage(app, { "page/storage/package-reader.js": ["readPackage"] });
  const unpacked = mkdtempSync(path.join(app.profile.home, "unzip-"));
  await sync();

  const { measured, reference } = await alternate(
    repetitions,
    async () => {
      const { milliseconds, id } = await app.run(async (chosen) => {
        const began = performance.now();
        const { name, files } = await /** @type {any} */ (window).readPackage(chosen);
        const installed = await window.quizStorage.saveKQQuizFromFiles(null, files, name);
        return { milliseconds: performance.now() - began, id: installed };
      }, file);
      const total = milliseconds + (await sync());
      await app.run((installed) => window.quizStorage.deleteQuiz(installed), id);
      await sync();
      return total;
    },
    async () => {
      const total = await timed(async () => {
        await run("unzip", ["-q", "-o", file, "-d", unpacked]);
        await run("sync");
      });
      rmSync(unpacked, { recursive: true, force: true });
      mkdirSync(unpacked);
      await sync();
      return total;
    },
  );
  return ratioFigure({
    work: "install of a 50 MiB package",
    measured,
    reference,
    limit: 5,
    format: duration,
    notes: [`the package: ${mebibytes(bytes.length / 1024)}, 20 pictures and 50 questions; both end with a sync`],
  });
}

const PACK_ID = "bench-download";

/**
 * Serves one pack of the given bytes as the pack server does, on loopback over HTTPS.
 * @param {Buffer} body
 */
async function startServer(body) {
  const { key, cert, certificateFile } = makeCertificate();
  const digest = createHash("sha256").update(body).digest("hex");
  const server = createServer({ key, cert }, (request, response) => {
    if (request.url !== `/api/player/quiz-packs/${PACK_ID}/download`) return response.writeHead(404).end();
    response.writeHead(200, {
      "x-content-sha256": digest,
      "x-pack-version": "1.0.0",
      "Content-Length": String(body.length),
    });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(undefined)));
  const address = server.address();
  const origin = `https://127.0.0.1:${typeof address === "object" && address ? address.port : 0}`;
  return {
    origin,
    certificateFile,
    digest,
    stop: () => new Promise((resolve) => server.close(() => resolve(undefined))),
  };
}

/**
 * The reference: fetch, keep and hash in one pipe, then sync the file. `printed` is the hash that it printed.
 * @param {string} certificate
 * @param {string} url
 * @param {string} file
 */
function startTools(certificate, url, file) {
  const script = 'set -o pipefail; curl -sS --fail --cacert "$1" "$2" | tee "$3" | sha256sum && sync "$3"';
  const pipe = spawn("bash", ["-c", script, "bench", certificate, url, file], { stdio: ["ignore", "pipe", "inherit"] });
  let printed = "";
  pipe.stdout.on("data", (chunk) => {
    printed += chunk;
  });
  /** @type {Promise<string>} */
  const done = new Promise((resolve, reject) => {
    pipe.once("error", reject);
    pipe.once("exit", (status) =>
      status === 0 ? resolve(printed.split(" ")[0]) : reject(new Error(`exit ${status}`)),
    );
  });
  return { pid: pipe.pid ?? 0, done };
}

/**
 * @param {{ repetitions: number }} counts
 * @returns {Promise<Figure[]>}
 */
export async function measureDownload({ repetitions }) {
  const body = randomBytes(200 * 1024 * 1024);
  const server = await startServer(body);
  const profile = newProfile();
  Object.assign(profile.env, { KQ_TEST_CERTIFICATE: server.certificateFile, KQ_SERVER_URL: server.origin });
  const { app, close } = await openWindow({ profile });
  try {
    const host = hostOf(app);
    const url = `${server.origin}/api/player/quiz-packs/${PACK_ID}/download`;
    const kept = path.join(profile.home, "kept.kqquiz");
    /** @type {number[]} */
    const growths = [];
    /** @type {number[]} */
    const toolMemory = [];
    const { measured, reference } = await alternate(
      repetitions,
      async () => {
        const before = rssOf(host);
        const { result, peak } = await peakWhile(
          () => rssOf(host),
          () =>
            app.run(async (packId) => {
              const began = performance.now();
              const file = await window.NativeBridge?.invoke("download_owned_pack", { packId });
              return { milliseconds: performance.now() - began, file };
            }, PACK_ID),
        );
        growths.push(peak - before);
        rmSync(result.file);
        return result.milliseconds;
      },
      async () => {
        const began = performance.now();
        const tools = startTools(server.certificateFile, url, kept);
        const { result: digest, peak } = await peakWhile(
          () => processTree(tools.pid).reduce((total, pid) => total + rssOf(pid), 0),
          () => tools.done,
        );
        const milliseconds = performance.now() - began;
        if (digest !== server.digest) throw new Error("the tools' hash is not the server's");
        toolMemory.push(peak);
        rmSync(kept);
        return milliseconds;
      },
    );
    const growth = median(growths);
    return [
      ratioFigure({
        work: "200 MiB verified download",
        measured,
        reference,
        limit: 2,
        format: duration,
        notes: ["the download syncs its file before it renames it, so the reference syncs its file too"],
      }),
      {
        work: "memory growth of the host during it",
        measured: mebibytes(growth),
        reference: toolMemory.every((value) => value > 0) ? `tools ${mebibytes(median(toolMemory))}` : "",
        limit: "+20 MiB",
        met: growth <= 20 * 1024,
        notes: [`the host process's peak resident set over its own before the download: ${spread(growths, mebibytes)}`],
      },
    ];
  } finally {
    await close();
    await server.stop();
  }
}
