/**
 * Parses an address that the server sent; null unless it is an absolute https URL.
 * @param {unknown} address
 */
export function parseHttpsUrl(address) {
  if (typeof address !== "string") return null;
  try {
    const url = new URL(address);
    return url.protocol === "https:" ? url : null;
  } catch {
    return null;
  }
}
