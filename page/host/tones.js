/** A fade can approach silence but never reach it. */
const FADED_VOLUME = 0.001;
const FADE_MARGIN_SECONDS = 0.01;

/** @type {AudioContext | undefined} One output serves every tone; it is opened by the first. */
let output;

/** @type {Record<"countdown" | "go" | "skip" | "lastSeconds" | "reveal", [number, number, number]>} */
export const TONES = {
  countdown: [600, 0.08, 0.03],
  go: [900, 0.15, 0.05],
  skip: [900, 0.15, 0.08],
  lastSeconds: [1000, 0.05, 0.08],
  reveal: [800, 0.1, 0.05],
};

/**
 * Plays a short sine tone that fades out.
 * @param {number} frequency In hertz.
 * @param {number} duration In seconds.
 * @param {number} [volume]
 */
export function playTone(frequency, duration, volume = 0.05) {
  try {
    output ??= new AudioContext();
    const now = output.currentTime;
    const oscillator = output.createOscillator();
    const fader = output.createGain();
    oscillator.frequency.setValueAtTime(frequency, now);
    fader.gain.setValueAtTime(volume, now);
    fader.gain.exponentialRampToValueAtTime(FADED_VOLUME, now + duration - FADE_MARGIN_SECONDS);
    oscillator.connect(fader);
    fader.connect(output.destination);
    oscillator.onended = () => fader.disconnect();
    oscillator.start(now);
    oscillator.stop(now + duration);
  } catch {
    // A machine without sound still hosts the quiz.
  }
}
