/**
 * Runs in the page, in either browser: what of the shown question lies outside the room between the question screen's
 * header and its footer, once its pictures have arrived and it has been fitted, and the scale it was fitted at.
 * @returns {Promise<{ outside: string[], scale: number }>}
 */
export async function questionOverflow() {
  const pictures = [...document.querySelectorAll("#mediaArea img")].map((picture) =>
    /** @type {HTMLImageElement} */ (picture).decode().catch(() => {}),
  );
  await Promise.all(pictures);
  for (let frame = 0; frame < 3; frame++) await new Promise(requestAnimationFrame);

  const footer = /** @type {HTMLElement} */ (document.querySelector("#navigation")).getBoundingClientRect();
  const header = /** @type {HTMLElement} */ (document.querySelector(".qs-header")).getBoundingClientRect();
  const parts = [...document.querySelectorAll(".qs-card-content > *, .qs-mc-option, .qs-audio-player-row")];
  const outside = parts
    .filter((part) => /** @type {HTMLElement} */ (part).checkVisibility())
    .filter((part) => {
      const box = part.getBoundingClientRect();
      const isCut = part.scrollWidth > part.clientWidth + 1 || part.scrollHeight > part.clientHeight + 1;
      return box.top < header.bottom || box.bottom > footer.top || box.left < 0 || box.right > innerWidth || isCut;
    })
    .map((part) => `${part.id || part.className} ${JSON.stringify(part.getBoundingClientRect())}`);
  const content = /** @type {HTMLElement} */ (document.querySelector(".qs-card-content"));
  return { outside, scale: Number(content.style.getPropertyValue("--fit") || 1) };
}

/** The longest question a pack is expected to hold: 250 characters. */
export const LONG_QUESTION = "Which of these long-winded options is the one that the host has in mind tonight? "
  .repeat(4)
  .slice(0, 250);

/** Four options of 60 characters each. */
export const LONG_OPTIONS = Object.fromEntries(
  ["A", "B", "C", "D"].map((letter) => [letter, `${letter}: ${"a rather long option ".repeat(3)}`.slice(0, 60)]),
);

/** The window sizes of the usual laptops and projectors. */
export const WINDOW_SIZES = [
  { width: 1280, height: 800 },
  { width: 1920, height: 1080 },
  { width: 1024, height: 768 },
];
