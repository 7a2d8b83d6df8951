/**
 * 75.9 seconds read "1:15"; a length that is not known reads "0:00".
 * @param {number} seconds
 */
export function formatAudioTime(seconds) {
  const whole = Number.isFinite(seconds) ? Math.floor(seconds) : 0;
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}
