import { createFireworks } from "../fireworks/show.js";
import { $ } from "../ui/dom.js";

Object.assign(window, { Fireworks: createFireworks($("#fireworksCanvas")) });
