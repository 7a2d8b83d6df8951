/**
 * @typedef {{ source: string, target: string, width: number }} Picture `target` lies below page/assets, or below
 * the repository when it begins with "/".
 */

// Twice the widest card, a third of the window's width in full screen: the covers are drawn small, and decoding
// them is a good part of what Home costs to show.
const COVER_WIDTH = 1024;
const QUESTION_WIDTH = 1200;

/** The question pictures of each built-in pack, by media folder: the question's place and its drawing. */
const QUESTIONS = {
  "kettlequarry-showcase": {
    "r02-q01": "italy-outline.js",
    "r02-q02": "kangaroo-silhouette.svg",
    "r02-q03": "tricycle-rebus.svg",
    "r02-q04": "full-moon.js",
    "r02-q05": "zipper-closeup.js",
    "r03-q06": "wave-amplitude.js",
    "r04-q07": "triangular-dots.js",
  },
  "classic-pub-trivia": {
    "r03-q01": "piano-interior.js",
    "r03-q02": "canada-flag.svg",
    "r03-q05": "corkscrew-macro.js",
    "r03-q06": "orion-constellation.js",
    "r03-q10": "sextant.js",
  },
  "family-fun": {
    "r02-q01": "kiwifruit-cross-section.js",
    "r02-q02": "duck-footprint.svg",
    "r02-q03": "toothbrush-closeup.js",
    "r02-q04": "quarter-past-three.js",
    "r02-q05": "picnic-maze.js",
    "r05-q10": "head-over-heels.svg",
  },
};

const FALLBACK_COVERS = ["pop-culture", "music-rewind", "science-nature", "pub-trivia"];

/** The desktop's icon sizes below 512, which the page's own icon serves; a desktop scales the emblem badly itself. */
const ICON_SIZES = [16, 24, 32, 48, 64, 128, 256];

/** @type {Picture[]} */
export const PICTURES = [
  { source: "brand/app-icon.svg", target: "app-icon.png", width: 512 },
  ...ICON_SIZES.map((size) => ({
    source: "brand/app-icon.svg",
    target: `/packaging/icons/${size}x${size}.png`,
    width: size,
  })),
  // Twice the size at which the page shows them: sharp on dense screens and still quick to decode.
  { source: "brand/logo-dark.svg", target: "logo-dark.png", width: 476 },
  { source: "brand/mascot.svg", target: "pondle_mascot.png", width: 250 },
  { source: "home/hero.svg", target: "hero_3d_illustration.png", width: 660 },
  { source: "home/bookshelf.svg", target: "bookshelf_3d.png", width: 260 },
  { source: "home/magnifier.svg", target: "magnifier_3d.png", width: 260 },
  // About 300 dots per inch on an answer sheet.
  { source: "brand/logo.svg", target: "logo.png", width: 816 },
  ...FALLBACK_COVERS.map((name) => ({
    source: `covers/${name}.svg`,
    target: `cover_${name.replaceAll("-", "_")}.png`,
    width: COVER_WIDTH,
  })),
  ...Object.entries(QUESTIONS).flatMap(([folder, questions]) => [
    { source: `covers/${folder}.svg`, target: `packs/media/${folder}/cover-${folder}.png`, width: COVER_WIDTH },
    ...Object.entries(questions).map(([place, file]) => ({
      source: `questions/${file}`,
      target: `packs/media/${folder}/${place}-${file.replace(/\.\w+$/, ".png")}`,
      width: QUESTION_WIDTH,
    })),
  ]),
];
