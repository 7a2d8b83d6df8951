import { readKey, writeKey } from "../base/key-value.js";

const ACTIVE_PACK_KEY = "triviaNight.activePackId";

/** The built-in pack that is active until another is chosen. */
export const DEFAULT_PACK_ID = "default";

export const readActivePackId = () => readKey(ACTIVE_PACK_KEY) || DEFAULT_PACK_ID;

/** @param {string} packId */
export const writeActivePackId = (packId) => writeKey(ACTIVE_PACK_KEY, packId);
