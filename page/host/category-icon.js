/** The first group with a key word anywhere in the category wins. */
const ICON_GROUPS = [
  { icon: "🎵", keyWords: ["music", "song", "audio", "band", "artist"] },
  { icon: "⚽", keyWords: ["sport", "soccer", "football", "cricket", "tennis", "olympic"] },
  { icon: "🔬", keyWords: ["science", "biology", "chemistry", "physics"] },
  { icon: "📜", keyWords: ["history", "war", "ancient", "empire"] },
  { icon: "🌍", keyWords: ["geo", "country", "capital", "world", "map"] },
  { icon: "🎬", keyWords: ["film", "movie", "cinema", "tv", "television", "show"] },
  { icon: "🍕", keyWords: ["food", "drink", "cook", "recipe", "cuisine"] },
  { icon: "🎨", keyWords: ["art", "paint", "sculpt", "design"] },
  { icon: "🌿", keyWords: ["nature", "animal", "plant", "wildlife"] },
  { icon: "💻", keyWords: ["tech", "computer", "software", "internet"] },
  { icon: "🚀", keyWords: ["space", "planet", "astro", "galaxy"] },
];

/** @param {string} category */
export function getCategoryIcon(category) {
  const words = category.toLowerCase();
  return ICON_GROUPS.find(({ keyWords }) => keyWords.some((keyWord) => words.includes(keyWord)))?.icon ?? "?";
}
