/**
 * The one way a player gets its clip. The application's web view can't play from its own URL schemes, so such a clip
 * is fetched and handed over as a blob URL.
 */

/** @typedef {{ request: AbortController, blobUrl?: string }} ClipLoad */

/** @type {WeakMap<HTMLMediaElement, ClipLoad>} */
const loads = new WeakMap();

/** @param {string} source */
const playsDirectly = (source) => !window.NativeBridge || /^(blob|https?):/i.test(source);

/**
 * Gives `player` a clip in place of the one it had. A clip that can't be fetched raises the player's `error` event,
 * just as one that can't be decoded does.
 * @param {HTMLMediaElement} player
 * @param {string} source
 * @returns {Promise<boolean>} Whether the player now has this clip: false after a failure, and when the clip was
 *   cleared or replaced before it arrived.
 */
export async function setClipSource(player, source) {
  clearClipSource(player);
  if (playsDirectly(source)) {
    player.src = source;
    return true;
  }

  /** @type {ClipLoad} */
  const load = { request: new AbortController() };
  const { signal } = load.request;
  loads.set(player, load);
  const clip = await fetch(source, { signal })
    .then((response) => (response.ok ? response.blob() : null))
    .catch(() => null);
  if (signal.aborted) return false;
  if (!clip) {
    player.dispatchEvent(new Event("error"));
    return false;
  }
  load.blobUrl = URL.createObjectURL(clip);
  player.src = load.blobUrl;
  return true;
}

/**
 * Stops the player, lets go of its clip and drops one that is still on its way.
 * @param {HTMLMediaElement} player
 */
export function clearClipSource(player) {
  const load = loads.get(player);
  loads.delete(player);
  load?.request.abort();
  if (player.hasAttribute("src")) {
    player.pause();
    player.removeAttribute("src");
    player.load();
  }
  if (load?.blobUrl) URL.revokeObjectURL(load.blobUrl);
}
