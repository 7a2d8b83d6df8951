/** Ids and names for packs that the user brings in or makes. Nothing here needs the page. */
import { textOf } from "../base/text.js";

/** The clock's milliseconds of the last id given, so that two ids asked for in one millisecond differ. */
let lastStamp = 0;

/**
 * "custom-" and the time in milliseconds, or a later millisecond when that id is taken or was given already.
 * @param {{ has(id: string): boolean }} takenIds
 */
export function freshPackId(takenIds) {
  let stamp = Math.max(Date.now(), lastStamp + 1);
  while (takenIds.has(`custom-${stamp}`)) stamp += 1;
  lastStamp = stamp;
  return `custom-${stamp}`;
}

/**
 * @param {Iterable<{ name?: unknown }>} packs
 * @param {string} name
 */
export const isNameTaken = (packs, name) => {
  const wanted = name.toLowerCase();
  for (const pack of packs) if (textOf(pack.name) && textOf(pack.name).toLowerCase() === wanted) return true;
  return false;
};

/**
 * The name under which Keep Both stores a second pack: "Quiz (Copy 01)", else the next number that is free.
 * @param {string} name
 * @param {Iterable<{ name?: unknown }>} packs
 */
export function keptBothName(name, packs) {
  const listed = [...packs];
  for (let number = 1; ; number++) {
    const candidate = `${name} (Copy ${String(number).padStart(2, "0")})`;
    if (!isNameTaken(listed, candidate)) return candidate;
  }
}

/**
 * The last part of a path, whichever separator it uses.
 * @param {string} path
 */
export const fileNameOf = (path) => path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
