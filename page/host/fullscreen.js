import { el } from "../ui/elements.js";
import { game } from "./state.js";

/** Switches the page's own full-screen layout; the window stays as it is. */
export function toggleFullscreen() {
  game.isCustomFullscreen = !game.isCustomFullscreen;
  document.body.classList.toggle("fullscreen", game.isCustomFullscreen);
  el.fullscreen.textContent = game.isCustomFullscreen ? "⛶ Exit full screen" : "⛶ Full screen";
}
