/**
 * A pack server for the tests, on loopback over HTTPS with a certificate made for the run: the catalogue, the pack
 * files and the release check, and pictures for the covers. It sends only the headers that the application reads
 * (ETag, x-content-sha256, x-pack-version) and never a CORS header, since a real server need not send one. Like many
 * servers, it compresses every body whenever the request allows it.
 */
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { createServer } from "node:https";
import { brotliCompressSync, deflateSync, gzipSync } from "node:zlib";
import { strToU8, zipSync } from "fflate";
import { makeCertificate } from "./tls.js";

const ASSETS = new URL("../../page/assets/", import.meta.url);

/** @param {string} name a picture of the page's own, under page/assets */
export const pagePicture = (name) => readFileSync(new URL(name, ASSETS));

/** The encodings the server offers, in the order it prefers them. */
const ENCODINGS = /** @type {const} */ ([
  ["gzip", gzipSync],
  ["br", brotliCompressSync],
  ["deflate", deflateSync],
]);

/**
 * The body and its Content-Encoding as the request allows them to travel: compressed in the first encoding its
 * Accept-Encoding names, else as it is.
 * @param {import("node:http").IncomingMessage} request
 * @param {Uint8Array | string} body
 * @returns {[Uint8Array, Record<string, string>]}
 */
function encoded(request, body) {
  const bytes = typeof body === "string" ? strToU8(body) : body;
  const accepted = String(request.headers["accept-encoding"] ?? "")
    .split(",")
    .map((part) => part.split(";")[0].trim().toLowerCase());
  const encoding = ENCODINGS.find(([name]) => accepted.includes(name));
  if (!encoding) return [bytes, {}];
  return [encoding[1](bytes), { "Content-Encoding": encoding[0] }];
}

/**
 * Sends a whole body, compressed when the request allows it.
 * @param {import("node:http").IncomingMessage} request
 * @param {import("node:http").ServerResponse} response
 * @param {Uint8Array | string} body
 * @param {Record<string, string>} [headers]
 */
function sendBody(request, response, body, headers = {}) {
  const [bytes, encoding] = encoded(request, body);
  response.writeHead(response.statusCode, { ...headers, ...encoding, "Content-Length": String(bytes.length) });
  response.end(bytes);
}

/** @param {Uint8Array} bytes */
export const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

/**
 * A quiz package of a few text questions over `rounds` rounds, and the pictures it is given.
 * @param {{ id: string, name: string, packVersion?: string, rounds?: number, media?: Record<string, Uint8Array>,
 *   quiz?: Record<string, unknown> }} pack
 */
export function makePackage({ id, name, packVersion = "1.0.0", rounds = 2, media = {}, quiz = {} }) {
  const questions = [];
  for (let round = 1; round <= rounds; round++) {
    for (let number = 1; number <= 2; number++) {
      questions.push({
        round,
        type: "text",
        category: "General",
        question: `${name}: round ${round}, question ${number}?`,
        answer: `Answer ${round}.${number}`,
        media: "",
      });
    }
  }
  const manifest = { formatVersion: 1, type: "kqquiz", id, name, packVersion };
  const files = {
    "manifest.json": strToU8(JSON.stringify(manifest)),
    "quiz.json": strToU8(JSON.stringify({ name, theme: "kettlequarry-classic", questions, ...quiz })),
    ...Object.fromEntries(Object.entries(media).map(([path, bytes]) => [`media/${path}`, bytes])),
  };
  return zipSync(files);
}

/**
 * How the server answers a pack's download when it should not answer with the file and its two headers: another
 * status, headers changed (a null value leaves one out), another body, a body cut short, or a body that never comes.
 * @typedef {{ status?: number, headers?: Record<string, string | null>, body?: Uint8Array, cutShort?: boolean,
 *   stall?: boolean }} DownloadAnswer
 */

/**
 * @typedef {object} PublishedPack
 * @property {Record<string, unknown>} entry the catalogue entry, but for its `coverUrl`, which the server fills in
 * @property {Uint8Array} file
 * @property {string} [cover] the name of a picture under page/assets; a pack without one has a cover that is missing
 * @property {DownloadAnswer} [download]
 */

/**
 * @typedef {object} LoggedRequest
 * @property {string} path
 * @property {Record<string, string>} query
 * @property {import("node:http").IncomingHttpHeaders} headers
 * @property {number} [status] once the answer has gone out
 */

/**
 * Starts the server on a free port of 127.0.0.1.
 * @param {{ packs?: PublishedPack[], release?: unknown }} [contents]
 */
export async function startPackServer({ packs = [], release = { updateAvailable: false } } = {}) {
  const { key, cert, certificateFile } = makeCertificate();
  /** @type {LoggedRequest[]} */
  const requests = [];
  /** @type {Set<import("node:net").Socket>} */
  const sockets = new Set();
  const state = { packs, release, catalogueStatus: 200 };
  /** @type {Map<string, Promise<void>>} */
  const holds = new Map();

  const server = createServer({ key, cert }, async (request, response) => {
    response.sendDate = false;
    const url = new URL(request.url ?? "/", "https://127.0.0.1");
    /** @type {LoggedRequest} */
    const logged = { path: url.pathname, query: Object.fromEntries(url.searchParams), headers: request.headers };
    requests.push(logged);
    response.once("finish", () => (logged.status = response.statusCode));
    await holds.get(url.pathname);
    const download = url.pathname.match(/^\/api\/player\/quiz-packs\/([^/]+)\/download$/);
    const cover = url.pathname.match(/^\/covers\/([^/]+)\.png$/);
    if (url.pathname === "/api/v1/catalogue/packs") answerCatalogue(request, response);
    else if (url.pathname === "/api/v1/app-releases/latest") sendBody(request, response, JSON.stringify(state.release));
    else if (download)
      answerDownload(
        request,
        response,
        state.packs.find((pack) => pack.entry.packId === download[1]),
      );
    else if (cover) answerCover(request, response, state.packs.find((pack) => pack.entry.packId === cover[1])?.cover);
    else response.writeHead(404).end();
  });
  server.on("secureConnection", (socket) => {
    sockets.add(socket);
    socket.once("close", () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(undefined)));
  const address = server.address();
  const origin = `https://127.0.0.1:${typeof address === "object" && address ? address.port : 0}`;

  const catalogueBody = () =>
    JSON.stringify({
      schemaVersion: 1,
      packs: state.packs.map(({ entry }) => ({ ...entry, coverUrl: `${origin}/covers/${entry.packId}.png` })),
    });

  /**
   * @param {import("node:http").IncomingMessage} request
   * @param {import("node:http").ServerResponse} response
   */
  function answerCatalogue(request, response) {
    if (state.catalogueStatus !== 200) return response.writeHead(state.catalogueStatus).end();
    const body = catalogueBody();
    const etag = `"${sha256(strToU8(body)).slice(0, 16)}"`;
    if (request.headers["if-none-match"] === etag) return response.writeHead(304, { ETag: etag }).end();
    sendBody(request, response, body, { ETag: etag });
  }

  /**
   * @param {import("node:http").IncomingMessage} request
   * @param {import("node:http").ServerResponse} response
   * @param {PublishedPack | undefined} pack
   */
  function answerDownload(request, response, pack) {
    if (!pack) return response.writeHead(404).end();
    const { status = 200, headers = {}, body: plain = pack.file, cutShort, stall } = pack.download ?? {};
    const [body, encoding] = encoded(request, plain);
    /** @type {Record<string, string>} */
    const sent = { "x-content-sha256": sha256(pack.file), "x-pack-version": String(pack.entry.packVersion) };
    for (const [name, value] of Object.entries(headers)) {
      if (value === null) delete sent[name];
      else sent[name] = value;
    }
    response.writeHead(status, { ...sent, ...encoding, "Content-Length": String(body.length) });
    if (stall) return response.flushHeaders();
    if (!cutShort) return response.end(body);
    response.write(body.subarray(0, Math.floor(body.length / 2)), () => response.socket?.destroy());
  }

  /**
   * @param {import("node:http").IncomingMessage} request
   * @param {import("node:http").ServerResponse} response
   * @param {string | undefined} picture
   */
  function answerCover(request, response, picture) {
    if (!picture) return response.writeHead(404).end();
    sendBody(request, response, pagePicture(picture));
  }

  return {
    origin,
    certificateFile,
    requests,
    /** What a launch profile needs to reach this server, from the page and from the native download. */
    env: {
      KQ_TEST_TRUSTED_ORIGIN: origin,
      KQ_TEST_CERTIFICATE: certificateFile,
      KQ_TEST_PAGE_SERVER_URL: origin,
      KQ_SERVER_URL: origin,
    },
    /** @param {PublishedPack[]} published */
    publish(published) {
      state.packs = published;
    },
    /** @param {unknown} answer the body of the release check's answer, as the server sends it */
    announce(answer) {
      state.release = answer;
    },
    /** @param {number} status the catalogue's answer from now on; 200 is the catalogue itself */
    answerCatalogueWith(status) {
      state.catalogueStatus = status;
    },
    /**
     * Keeps the requests for a path waiting until the answered function is called.
     * @param {string} path
     */
    hold(path) {
      /** @type {() => void} */
      let release = () => {};
      holds.set(path, new Promise((resolve) => (release = resolve)));
      return () => {
        holds.delete(path);
        release();
      };
    },
    /** @param {string} path */
    requestsFor(path) {
      return requests.filter((logged) => logged.path === path);
    },
    /** Closes the port and every connection, a stalled download's too. */
    async stop() {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(() => resolve(undefined)));
    },
  };
}

/** @typedef {Awaited<ReturnType<typeof startPackServer>>} PackServer */
