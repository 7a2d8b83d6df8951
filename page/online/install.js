/** @typedef {"installed" | "kept"} InstallOutcome */

const NOT_INSTALLED = "The downloaded pack could not be installed.";

/**
 * Downloads a published pack and installs it through the import, which stores it as an official pack, asking the user
 * first when the library holds a pack with its id. Only what this install stored is marked official: the pack under
 * its id, or the copy the user chose to keep beside a pack of their own. Answers "kept" when the user chose to keep
 * what the library held, and fails with the sentence to show when nothing was stored.
 * @param {CatalogueEntry} pack
 * @param {NativeBridge} bridge
 * @returns {Promise<InstallOutcome>}
 */
export async function downloadAndImport({ packId, packVersion }, bridge) {
  const path = await bridge.invoke("download_owned_pack", { packId });
  try {
    // A pack with this id may be the user's own, which marking would lock.
    const wasAsked = (await window.quizStorage.listQuizzes()).has(packId);
    const storedId = (await window.importAndSelectPack(path, { official: true })) ?? null;
    if (storedId === null && wasAsked) return "kept";
    // Without a question, a pack stored under another id came from a package that is not the one published.
    if (storedId === null || (storedId !== packId && !wasAsked)) throw new Error(NOT_INSTALLED);
    if (!(await window.quizStorage.markOfficialPack(storedId, packVersion))) throw new Error(NOT_INSTALLED);
    return "installed";
  } finally {
    // The import has read the whole file: the folder is only a staging area.
    await bridge.fs.remove(path).catch((failure) => console.warn("Failed to remove the downloaded pack:", failure));
  }
}
