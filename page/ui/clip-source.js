/**
 * The one way a player gets its clip. The application's web view can't play from its own URL schemes, so such a clip
 * is fetched and handed over as a blob URL.
 *
 * Its media pipeline also locks up the whole page when a player's source is replaced or removed while the last one is
 * still being opened: the pipeline's thread waits for the page, and the page for the pipeline. So a player takes a new
 * source, or lets go of its old one, only once the old one has opened or failed. Until then the old one stays on the
 * player, paused, and `isClipSourceCurrent` tells its events from those of the clip that was asked for.
 */

/** A source that neither opens nor fails within this time is let go of all the same. */
const OPENING_TIMEOUT_MS = 5000;
const OPENING_ENDS = ["loadedmetadata", "error", "emptied"];

/**
 * @typedef {object} Slot What a player is doing with its sources.
 * @property {number} change Counts the changes asked for; only the last one takes effect.
 * @property {boolean} isCurrent The last change has taken effect.
 * @property {AbortController} request The fetch of the last change.
 * @property {string} [blobUrl] The address that the player holds and that has to be released.
 */

/** @type {WeakMap<HTMLMediaElement, Slot>} */
const slots = new WeakMap();

/** @param {string} source */
const playsDirectly = (source) => !window.NativeBridge || /^(blob|https?):/i.test(source);

/** @param {HTMLMediaElement} player */
function slotOf(player) {
  let slot = slots.get(player);
  if (!slot) {
    slot = { change: 0, isCurrent: true, request: new AbortController() };
    slots.set(player, slot);
  }
  return slot;
}

/** @param {HTMLMediaElement} player */
const isOpen = (player) =>
  !player.hasAttribute("src") ||
  player.readyState >= HTMLMediaElement.HAVE_METADATA ||
  player.error !== null ||
  player.networkState === HTMLMediaElement.NETWORK_NO_SOURCE;

/**
 * Resolves once the player's source has opened or failed, at once when it has none.
 * @param {HTMLMediaElement} player
 * @returns {Promise<void>}
 */
function whenOpen(player) {
  if (isOpen(player)) return Promise.resolve();
  return new Promise((resolve) => {
    const listeners = new AbortController();
    const done = () => {
      clearTimeout(timeout);
      listeners.abort();
      resolve();
    };
    const timeout = window.setTimeout(done, OPENING_TIMEOUT_MS);
    for (const type of OPENING_ENDS) player.addEventListener(type, done, { signal: listeners.signal });
  });
}

/**
 * Starts a change: the one before it is dropped and the player falls silent at once.
 * @param {HTMLMediaElement} player
 */
function beginChange(player) {
  const slot = slotOf(player);
  slot.request.abort();
  slot.request = new AbortController();
  slot.isCurrent = false;
  player.pause();
  return { slot, change: ++slot.change };
}

/**
 * @param {HTMLMediaElement} player
 * @param {Slot} slot
 * @param {string | null} address The new source; null for none.
 * @param {boolean} isBlob
 */
function putSource(player, slot, address, isBlob) {
  const released = slot.blobUrl;
  if (address === null) {
    if (player.hasAttribute("src")) {
      player.removeAttribute("src");
      player.load();
    }
  } else {
    player.src = address;
  }
  slot.blobUrl = isBlob && address !== null ? address : undefined;
  slot.isCurrent = true;
  if (released) URL.revokeObjectURL(released);
}

/**
 * @param {string} source
 * @param {AbortSignal} signal
 * @returns {Promise<string | null>} A blob URL, or null when the clip can't be had.
 */
async function fetchedAddress(source, signal) {
  const clip = await fetch(source, { signal })
    .then((response) => (response.ok ? response.blob() : null))
    .catch(() => null);
  return clip && !signal.aborted ? URL.createObjectURL(clip) : null;
}

/**
 * Gives `player` a clip in place of the one it had. A clip that can't be fetched raises the player's `error` event,
 * just as one that can't be decoded does.
 * @param {HTMLMediaElement} player
 * @param {string} source
 * @returns {Promise<boolean>} Whether the player now has this clip: false after a failure, and when the clip was
 *   cleared or replaced before it arrived.
 */
export async function setClipSource(player, source) {
  const { slot, change } = beginChange(player);
  const isDirect = playsDirectly(source);
  const address = isDirect ? source : await fetchedAddress(source, slot.request.signal);
  await whenOpen(player);
  if (change !== slot.change) {
    if (address && !isDirect) URL.revokeObjectURL(address);
    return false;
  }
  putSource(player, slot, address, !isDirect);
  if (!address) player.dispatchEvent(new Event("error"));
  return address !== null;
}

/**
 * Stops the player, drops a clip that is still on its way, and lets go of the one it has as soon as that is safe.
 * @param {HTMLMediaElement} player
 */
export function clearClipSource(player) {
  const { slot, change } = beginChange(player);
  whenOpen(player).then(() => {
    if (change === slot.change) putSource(player, slot, null, false);
  });
}

/**
 * Whether what the player does now concerns the clip last asked for, rather than one on its way out.
 * @param {HTMLMediaElement} player
 */
export const isClipSourceCurrent = (player) => slots.get(player)?.isCurrent ?? true;
