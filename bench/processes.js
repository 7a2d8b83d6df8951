/** What a process and the processes below it hold in memory, read from /proc. */
import { readdirSync, readFileSync } from "node:fs";

/** @param {string} file */
function readOrEmpty(file) {
  try {
    return readFileSync(file, "utf8");
  } catch {
    return "";
  }
}

/**
 * The process and every process below it.
 * @param {number} root
 */
export function processTree(root) {
  /** @type {Map<number, number[]>} */
  const children = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    const stat = readOrEmpty(`/proc/${name}/stat`);
    // The name in brackets may hold spaces and brackets; the fields after it do not.
    const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent)?.push(Number(name));
  }
  const tree = [root];
  for (let index = 0; index < tree.length; index++) tree.push(...(children.get(tree[index]) ?? []));
  return tree;
}

/** @param {number} pid */
export const commandOf = (pid) => readOrEmpty(`/proc/${pid}/comm`).trim();

/**
 * A field of /proc/PID/FILE in kibibytes, such as "Pss:" of smaps_rollup; 0 for a process that has gone.
 * @param {number} pid
 * @param {string} file
 * @param {string} field
 */
function kibibytesOf(pid, file, field) {
  const line = readOrEmpty(`/proc/${pid}/${file}`)
    .split("\n")
    .find((text) => text.startsWith(field));
  return line ? Number.parseInt(line.slice(field.length), 10) : 0;
}

/** Its proportional set size: shared pages count once over all the processes that share them. @param {number} pid */
export const pssOf = (pid) => kibibytesOf(pid, "smaps_rollup", "Pss:");

/** @param {number} pid */
export const rssOf = (pid) => kibibytesOf(pid, "status", "VmRSS:");

/**
 * The proportional set size of a process and of all below it, in KiB, with each process's share.
 * @param {number} root
 */
export function treePss(root) {
  const processes = processTree(root).map((pid) => ({ pid, name: commandOf(pid), pssKiB: pssOf(pid) }));
  return { pssKiB: processes.reduce((total, { pssKiB }) => total + pssKiB, 0), processes };
}

/**
 * The application that a driver started: the process below it that runs the executable.
 * @param {number} driver
 * @param {string} executable
 */
export function applicationUnder(driver, executable) {
  const name = executable.split("/").at(-1)?.slice(0, 15) ?? "";
  const found = processTree(driver).find((pid) => pid !== driver && commandOf(pid) === name);
  if (!found) throw new Error(`no ${name} process below the driver`);
  return found;
}

/**
 * Samples a figure of a process every few milliseconds while the work runs, and answers the work's result with the
 * highest sample.
 * @template Result
 * @param {() => number} sample
 * @param {() => Promise<Result>} work
 */
export async function peakWhile(sample, work) {
  let peak = sample();
  const timer = setInterval(() => {
    peak = Math.max(peak, sample());
  }, 5);
  try {
    const result = await work();
    peak = Math.max(peak, sample());
    return { result, peak };
  } finally {
    clearInterval(timer);
  }
}
