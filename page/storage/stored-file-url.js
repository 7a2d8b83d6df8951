/**
 * The URL from which the web view loads a file in a pack's folder. There is none in a plain browser, nor when the data
 * directory is unknown.
 *
 * @param {string | undefined} appDataPath `quizStorage.driver.api?.appDataPath`
 * @param {string} packId
 * @param {string} relativePath such as "media/photo.png"
 * @returns {string | undefined}
 */
export function storedFileUrl(appDataPath, packId, relativePath) {
  if (!appDataPath) return undefined;
  const separator = appDataPath.includes("\\") ? "\\" : "/";
  const directory = appDataPath.endsWith(separator) ? appDataPath : appDataPath + separator;
  return window.NativeBridge?.pathToUrl?.(directory + `quizzes/${packId}/${relativePath}`.replaceAll("/", separator));
}
