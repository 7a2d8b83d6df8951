/** Fetches the catalogue, and keeps the last good one for when the server is out of reach. */
import { readKey, writeKey } from "../base/key-value.js";
import { DEFAULT_SERVER_URL } from "../base/product.js";
import { InvalidCatalogue, validatePayload } from "./catalogue-format.js";

export const CACHE_KEY = "kettlequarry.catalogue.v1";

const DEFAULT_TIMEOUT_MS = 8000;

/** @typedef {Pick<Storage, "getItem" | "setItem">} KeyValueStore */

/** @type {KeyValueStore} */
const PAGE_STORE = { getItem: readKey, setItem: writeKey };

/**
 * The stored copy, or null when there is none that is valid for this server.
 * @param {KeyValueStore} storage
 * @param {string} serverUrl
 * @returns {CatalogueCache | null}
 */
export function readCache(storage, serverUrl) {
  try {
    const { etag, fetchedAt, payload } = JSON.parse(storage.getItem(CACHE_KEY) ?? "{}");
    if (typeof etag !== "string" || typeof fetchedAt !== "string") return null;
    return { etag, fetchedAt, payload: validatePayload(payload, serverUrl) };
  } catch {
    return null;
  }
}

/**
 * @param {KeyValueStore} storage
 * @param {CatalogueCache} copy
 */
function writeCache(storage, copy) {
  try {
    storage.setItem(CACHE_KEY, JSON.stringify(copy));
  } catch {
    // A full store costs only the offline copy.
  }
}

/**
 * @param {CatalogueCache} copy
 * @param {"network" | "cache"} source
 * @returns {CatalogueLoadResult}
 */
function readyResult({ payload, fetchedAt }, source) {
  return { status: "ready", source, packs: payload.packs, fetchedAt, isStale: false };
}

/**
 * @param {unknown} failure
 * @param {CatalogueCache | null} stored
 * @returns {CatalogueLoadResult}
 */
function fallbackResult(failure, stored) {
  if (stored) {
    return { ...readyResult(stored, "cache"), status: "offline", isStale: true, errorCode: "catalogue_offline" };
  }
  const errorCode = failure instanceof InvalidCatalogue ? "catalogue_invalid_response" : "catalogue_unavailable";
  return { status: "error", source: null, packs: [], fetchedAt: null, isStale: false, errorCode };
}

/** @param {{ serverUrl?: string, fetchImpl?: typeof fetch, storage?: KeyValueStore, timeoutMs?: number }} [options] */
export function createCatalogueClient({ serverUrl: address, fetchImpl = fetch, storage = PAGE_STORE, timeoutMs } = {}) {
  const serverUrl = String(address || window.KQ_SERVER_URL || DEFAULT_SERVER_URL).replace(/\/$/, "");

  /**
   * @param {CatalogueCache | null} stored
   * @param {AbortSignal} signal
   */
  async function askServer(stored, signal) {
    const headers = stored?.etag ? { "If-None-Match": stored.etag } : undefined;
    // An address that is not absolute would be taken against the page's own; the browser's cache would answer some
    // loads without asking the server, and the stored copy is the only cache this needs.
    const address = new URL(`${serverUrl}/api/v1/catalogue/packs`);
    const response = await fetchImpl(address.href, { headers, signal, cache: "no-store" });
    if (response.status === 304 && stored) return readyResult(stored, "cache");
    if (!response.ok) throw new Error(`The catalogue answered ${response.status}.`);

    const payload = validatePayload(await response.json(), serverUrl);
    const fresh = { etag: response.headers.get("ETag") ?? "", fetchedAt: new Date().toISOString(), payload };
    writeCache(storage, fresh);
    return readyResult(fresh, "network");
  }

  /** Never fails. */
  async function load() {
    const stored = readCache(storage, serverUrl);
    const request = new AbortController();
    const timer = setTimeout(() => request.abort(), timeoutMs || DEFAULT_TIMEOUT_MS);
    try {
      return await askServer(stored, request.signal);
    } catch (failure) {
      return fallbackResult(failure, stored);
    } finally {
      clearTimeout(timer);
    }
  }

  return { load, serverUrl };
}
