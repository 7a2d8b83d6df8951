/** The Quiz Details fields. */
import { textOf } from "../base/text.js";
import { FIRST_PACK_VERSION } from "../packs/pack-release.js";
import { DEFAULT_THEME_ID, resolveTheme } from "../themes/registry.js";
import { el } from "../ui/elements.js";

/** @typedef {import("./pack-record.js").DetailsForm} DetailsForm */

/** Every field of the form, by the name under which the form reads it. */
export const detailsFields = () => ({
  name: el.creatorQuizName,
  author: el.creatorAuthor,
  packId: el.creatorPackId,
  packVersion: el.creatorPackVersion,
  category: el.creatorCategory,
  difficulty: el.creatorDifficulty,
  audience: el.creatorAudience,
  theme: el.creatorThemeSelect,
  description: el.creatorDescription,
  tags: el.creatorTags,
});

/** @returns {DetailsForm} */
export function readDetailsForm() {
  return {
    name: el.creatorQuizName.value.trim(),
    author: el.creatorAuthor.value.trim(),
    packId: el.creatorPackId.value.trim(),
    packVersion: el.creatorPackVersion.value.trim(),
    category: el.creatorCategory.value.trim(),
    difficulty: el.creatorDifficulty.value,
    audience: el.creatorAudience.value,
    theme: el.creatorThemeSelect.value,
    description: el.creatorDescription.value.trim(),
    tags: el.creatorTags.value,
  };
}

/**
 * Fills the form. A difficulty or audience that the lists lack leaves that list without a selection.
 * @param {Partial<Record<keyof DetailsForm, unknown>>} values
 */
export function fillDetailsForm(values) {
  const fields = detailsFields();
  for (const [key, field] of Object.entries(fields))
    field.value = textOf(values[/** @type {keyof DetailsForm} */ (key)]);
  fields.packVersion.value = textOf(values.packVersion) || FIRST_PACK_VERSION;
  fields.theme.value = resolveTheme(values.theme);
  if (fields.theme.selectedIndex < 0) fields.theme.value = DEFAULT_THEME_ID;
  if (!values.difficulty) fields.difficulty.value = "Easy";
  if (!values.audience) fields.audience.value = "All Ages";
}
