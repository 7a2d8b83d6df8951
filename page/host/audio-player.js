/** The question screen's audio player. */
import { clearClipSource, isClipSourceCurrent, setClipSource } from "../ui/clip-source.js";
import { $, $$ } from "../ui/dom.js";
import { el } from "../ui/elements.js";
import { showToast } from "../ui/toast.js";
import { formatAudioTime } from "./audio-time.js";
import { mediaNameOf, mediaSourceOf } from "./media-source.js";
import { fitQuestion } from "./question-fit.js";

/**
 * @typedef {object} Clip
 * @property {string} name What notices call it.
 * @property {string} source
 * @property {Promise<boolean> | null} arrival Whether the player got it; null for one that is missing or has failed.
 */

/** What the player shows while it has no clip of its own. */
const NO_PLAYBACK = { currentTime: 0, duration: Number.NaN, ended: false, paused: true };

/** @type {Clip | null} The clip of the audio question on screen. */
let clip = null;

/** Whether the question on screen has a clip that plays, as far as is known yet. */
export const hasClip = () => Boolean(clip?.arrival);

/** @param {QuizQuestion} question */
export function loadClip(question) {
  const name = mediaNameOf(question);
  const source = mediaSourceOf(question);
  clip = { name, source, arrival: source ? setClipSource(el.audio, source) : null };
  showHint(source ? "Play the clip when your teams are ready." : `⚠️ Audio File Missing: ${name}`);
  showPlayback();
}

export function unloadClip() {
  clip = null;
  clearClipSource(el.audio);
}

/** Plays the clip once it has arrived, unless the game has moved on by then. Rejects when the web view refuses. */
export async function playClip() {
  const wanted = clip;
  if (!(await wanted?.arrival) || wanted !== clip) return;
  await el.audio.play().catch((error) => {
    // Pausing or moving on before the first sound also rejects, and is no failure.
    if (error.name !== "AbortError") throw error;
  });
}

export function toggleClip() {
  if (!clip) return;
  if (!hasClip()) showToast(`Audio clip '${clip.name}' is unavailable.`);
  else if (el.audio.paused) playClip().catch(() => showToast("Audio playback failed or file unavailable."));
  else el.audio.pause();
}

export function toggleMute() {
  el.audio.muted = !el.audio.muted;
  el.audioMute.textContent = el.audio.muted ? "🔇" : "🔊";
}

export function bindAudioPlayer() {
  for (const change of ["play", "pause", "ended", "timeupdate", "loadedmetadata", "durationchange"]) {
    el.audio.addEventListener(change, showPlayback);
  }
  el.audio.addEventListener("error", reportClipFailure);
}

/** Events of a clip that is on its way out, after the game has moved on, concern no question. */
export const isClipEventCurrent = () => clip !== null && isClipSourceCurrent(el.audio);

function reportClipFailure() {
  if (!clip || !isClipEventCurrent()) return;
  console.error("Audio playback error for source:", clip.source);
  clip.arrival = null;
  showHint(`⚠️ Audio Unavailable: ${clip.name}`);
  showPlayback();
  fitQuestion();
}

/** @param {string} hint */
function showHint(hint) {
  el.audioHintText.textContent = hint;
  el.audioHintText.classList.toggle("is-error", !hasClip());
  $(".qs-audio-player-row").classList.toggle("is-unavailable", !hasClip());
}

function showPlayback() {
  const { currentTime, duration, ended, paused } = isClipEventCurrent() ? el.audio : NO_PLAYBACK;
  const isPlaying = hasClip() && !paused && !ended;
  el.audioPlayPause.textContent = isPlaying ? "⏸" : "▶";
  el.audioCurrentTime.textContent = formatAudioTime(currentTime);
  el.audioDuration.textContent = formatAudioTime(duration);

  const bars = $$(".qs-wave-bar", el.music);
  const isUnderWay = duration > 0 && !ended && (isPlaying || currentTime > 0);
  const lastReached = isUnderWay ? Math.floor((currentTime / duration) * bars.length) : -1;
  for (const [index, bar] of bars.entries()) bar.classList.toggle("qs-wave-bar--active", index <= lastReached);
}
