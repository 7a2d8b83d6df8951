/**
 * The page's root font lists name families for every system, so most of them are missing on any one machine, and the
 * web view asks the system's font configuration about each missing name again for every new size and weight that it
 * lays out: that is most of the first layout's time. Once the page has settled, this measures which names at the head
 * of each list this machine lacks and keeps the rest; the next start sets that rest before the body is parsed. The
 * names it drops are the ones the web view would have passed over, so the type stays exactly as it was.
 *
 * Runs inline in the head, after the style sheets and before the body.
 */
import { readKey, writeKey } from "../base/key-value.js";

const FONT_LISTS_KEY = "kq.fontLists";

const LISTS = [
  "--font-system",
  "--font-controls",
  "--font-shell",
  "--font-code",
  "--kq-display-font",
  "--kq-interface-font",
];

/** Families every web view has. Newer keywords are measured like names: not every web view knows them. */
const GENERIC_FAMILIES = new Set(["serif", "sans-serif", "monospace", "cursive", "fantasy"]);

/** How long after the load event the page is left to settle before it is measured. */
const SETTLE_MS = 2500;
/** The pause between two names measured, so that no frame waits on more than one look-up. */
const PAUSE_MS = 16;
const PROBE_TEXT = "mmmmmmmmmmlli WQ@#0123 ÀÉÎõü ▶⏸";

/**
 * @param {string} list A CSS font-family list.
 * @returns {string[]} Its names as written, quotes kept.
 */
function familiesOf(list) {
  return list
    .split(",")
    .map((family) => family.trim())
    .filter(Boolean);
}

/** @param {string} list */
const normalised = (list) => familiesOf(list).join(", ");

/**
 * The stored rest of each list, for the lists as they stand now; anything else stored reads as nothing.
 * @param {Record<string, string>} declared
 * @returns {Record<string, string>}
 */
function storedRests(declared) {
  /** @type {Record<string, string>} */
  const rests = {};
  let stored;
  try {
    stored = JSON.parse(readKey(FONT_LISTS_KEY) ?? "{}");
  } catch {
    return rests;
  }
  if (!stored || typeof stored !== "object") return rests;
  for (const name of LISTS) {
    const entry = Object.hasOwn(stored, name) ? stored[name] : undefined;
    if (typeof entry?.list !== "string" || typeof entry.installed !== "string") continue;
    const families = familiesOf(declared[name]);
    const rest = familiesOf(entry.installed);
    // Only a tail of the very list that the style sheets declare now is ever put in its place.
    const isTail = rest.length > 0 && rest.every((family, i) => family === families[families.length - rest.length + i]);
    if (normalised(entry.list) === normalised(declared[name]) && isTail) rests[name] = rest.join(", ");
  }
  return rests;
}

/**
 * What a font list gives a line of text: its width, and the height above and below the baseline, which come from the
 * list's first font even where that font lacks the line's glyphs.
 * @param {CanvasRenderingContext2D} context
 */
function measure(context) {
  const metrics = context.measureText(PROBE_TEXT);
  return [metrics.width, metrics.fontBoundingBoxAscent, metrics.fontBoundingBoxDescent].join(" ");
}

/**
 * @param {CanvasRenderingContext2D} context
 * @param {string} family One name as written in a list.
 * @returns {boolean} Whether the web view finds a font of that name here; true where it can't tell.
 */
function isInstalled(context, family) {
  return ["monospace", "serif"].some((generic) => {
    context.font = `72px ${generic}`;
    const alone = context.font;
    const measured = measure(context);
    context.font = `72px ${family}, ${generic}`;
    // A name the canvas can't parse leaves the font as it was: keep that name rather than guess.
    return context.font === alone || measure(context) !== measured;
  });
}

/**
 * @param {string} family
 * @returns {boolean} Whether the name is one of the page's own fonts, which may still be loading.
 */
function isWebFont(family) {
  const bare = family.replace(/^["']|["']$/g, "");
  return [...document.fonts].some((face) => face.family.replace(/^["']|["']$/g, "") === bare);
}

/** @param {number} ms */
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Measures each list, a name at a time, and stores what is left of it once the missing names at its head are dropped.
 * @param {Record<string, string>} declared
 */
async function measureLists(declared) {
  const context = document.createElement("canvas").getContext("2d");
  if (!context) return;
  /** @type {Record<string, { list: string, installed: string }>} */
  const measured = {};
  for (const name of LISTS) {
    const families = familiesOf(declared[name]);
    if (families.length === 0) continue;
    let first = 0;
    while (first < families.length - 1) {
      const family = families[first];
      if (GENERIC_FAMILIES.has(family) || isWebFont(family)) break;
      await pause(PAUSE_MS);
      if (isInstalled(context, family)) break;
      first += 1;
    }
    measured[name] = { list: normalised(declared[name]), installed: families.slice(first).join(", ") };
  }
  writeKey(FONT_LISTS_KEY, JSON.stringify(measured));
}

function setUp() {
  const root = document.documentElement;
  const style = getComputedStyle(root);
  /** @type {Record<string, string>} */
  const declared = Object.fromEntries(LISTS.map((name) => [name, style.getPropertyValue(name).trim()]));
  for (const [name, rest] of Object.entries(storedRests(declared))) root.style.setProperty(name, rest);
  const measureOnceSettled = () => setTimeout(() => void measureLists(declared), SETTLE_MS);
  if (document.readyState === "complete") measureOnceSettled();
  else addEventListener("load", measureOnceSettled, { once: true });
}

setUp();
