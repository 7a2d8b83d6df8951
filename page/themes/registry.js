export const DEFAULT_THEME_ID = "kettlequarry-classic";

/**
 * The presentation themes, in the order the lists offer them. Each has a style sheet of its name in this folder.
 * @type {Record<string, { name: string }>}
 */
export const THEME_REGISTRY = {
  [DEFAULT_THEME_ID]: { name: "💎 KettleQuarry Classic" },
  classroom: { name: "🏫 Classroom (Whiteboard)" },
  "kids-party": { name: "🎈 Kids Party" },
  "neon-stage": { name: "⚡ Neon Stage" },
  disco: { name: "🪩 Retro Disco" },
  corporate: { name: "💼 Corporate" },
};

/** @param {unknown} themeId */
export const resolveTheme = (themeId) =>
  typeof themeId === "string" && Object.hasOwn(THEME_REGISTRY, themeId) ? themeId : DEFAULT_THEME_ID;
