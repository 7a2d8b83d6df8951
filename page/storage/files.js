/** @import { NativeFsApi } from "./native-fs-api.js" */

/** @param {string} path */
const backupOf = (path) => `${path}.bak`;

/**
 * Replaces a text file so that no reader ever finds half of it. An interruption between the two renames leaves only
 * the backup: see `restoreBackup`.
 *
 * @param {NativeFsApi} api
 * @param {string} path
 * @param {string} content
 */
export async function _writeAtomic(api, path, content) {
  const temporary = `${path}.tmp`;
  const backup = backupOf(path);
  await api.writeTextFile(temporary, content);
  const replaces = await api.exists(path);
  if (replaces) {
    if (await api.exists(backup)) await api.remove(backup);
    await api.rename(path, backup);
  }
  await api.rename(temporary, path);
  if (replaces) await api.remove(backup);
}

/**
 * Puts back a missing file that an interrupted `_writeAtomic` had moved aside, and answers whether there was one.
 *
 * @param {NativeFsApi} api
 * @param {string} path
 */
export async function restoreBackup(api, path) {
  if (!(await api.exists(backupOf(path)))) return false;
  await api.rename(backupOf(path), path);
  return true;
}

/**
 * @param {NativeFsApi} api
 * @param {string} folder
 */
export async function ensureFolder(api, folder) {
  if (!(await api.exists(folder))) await api.mkdir(folder);
}

/**
 * Removes a folder with all that it holds, if it is there.
 *
 * @param {NativeFsApi} api
 * @param {string} folder
 */
export async function removeFolder(api, folder) {
  if (await api.exists(folder)) await api.remove(folder, true);
}

/**
 * The files at any depth below a folder, as paths relative to it, in listing order.
 *
 * @param {NativeFsApi} api
 * @param {string} folder
 * @returns {Promise<string[]>}
 */
export async function filesBelow(api, folder) {
  const paths = [];
  for (const { name, isDirectory } of await api.readDir(folder)) {
    if (isDirectory) paths.push(...(await filesBelow(api, `${folder}/${name}`)).map((path) => `${name}/${path}`));
    else paths.push(name);
  }
  return paths;
}

/**
 * Copies a folder tree and never overwrites. A file takes its name only once it is whole, because the next attempt
 * would keep half a copy for good.
 *
 * @param {NativeFsApi} api
 * @param {string} source
 * @param {string} target
 */
export async function _copyDirectoryRecursive(api, source, target) {
  await ensureFolder(api, target);
  for (const { name, isDirectory } of await api.readDir(source)) {
    const [from, to] = [`${source}/${name}`, `${target}/${name}`];
    if (isDirectory) await _copyDirectoryRecursive(api, from, to);
    else if (!(await api.exists(to))) {
      await api.writeFile(`${target}.tmp`, await api.readFile(from));
      await api.rename(`${target}.tmp`, to);
    }
  }
}
