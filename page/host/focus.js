/** Keeps the keyboard with the game's shortcuts rather than with whichever control was used last. */
import { isGameRunning } from "./state.js";

/** A field or a button that has just been hidden or disabled may still hold the focus, and swallow keys. */
export function releaseStrandedFocus() {
  const focused = document.activeElement;
  if (focused instanceof HTMLElement && focused.closest("[hidden], :disabled")) focused.blur();
}

/**
 * A button that kept the focus after a click would be pressed again by Space. One reached with Tab keeps it.
 * @param {MouseEvent} event
 */
export function releaseClickedButton({ target, detail: clickCount }) {
  if (isGameRunning() && clickCount > 0 && target instanceof Element) target.closest("button")?.blur();
}
