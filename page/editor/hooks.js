/** Hooks that run after a pack was saved, imported, deleted or made active. The page has nothing for them to redraw. */

export async function refreshCustomPacksDropdown() {}

export function updatePackActionButtons() {}
