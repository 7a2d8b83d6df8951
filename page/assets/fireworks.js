import { createFireworks } from "../fireworks/show.js";

const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById("fireworksCanvas"));

Object.assign(window, { Fireworks: createFireworks(canvas) });
