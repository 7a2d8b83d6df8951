/**
 * Downloads a published pack and stores it as an official one. Fails with the sentence to show.
 * @param {CatalogueEntry} pack
 * @param {NativeBridge} bridge
 */
export async function downloadAndImport({ packId, packVersion }, bridge) {
  const path = await bridge.invoke("download_owned_pack", { packId });
  try {
    // The library may hold a pack of the user's own under this id, so only the import can tell whose pack is there.
    const storedId = await window.importAndSelectPack(path, { official: true });
    const isInstalled = storedId === packId && (await window.quizStorage.markOfficialPack(packId, packVersion));
    if (!isInstalled) throw new Error("The downloaded pack could not be installed.");
  } finally {
    await bridge.fs.remove(path).catch((failure) => console.warn("Failed to remove the downloaded pack:", failure));
  }
}
