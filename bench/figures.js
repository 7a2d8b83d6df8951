/** The bench's figures: medians of repetitions, each beside its reference, and the table that prints them. */

/**
 * One line of the table. A figure whose work is still being finished elsewhere says so in `missing`; one that could
 * not be measured for another reason has `failure`.
 * @typedef {object} Figure
 * @property {string} work
 * @property {string} [measured]
 * @property {string} [reference]
 * @property {number} [ratio] measured over reference, where the limit is one
 * @property {string} [limit]
 * @property {boolean} [met]
 * @property {string[]} [notes] what else the run showed, printed below the table
 * @property {string} [missing]
 * @property {string} [failure]
 */

/** @param {number[]} values */
export function median(values) {
  if (values.length === 0) throw new Error("no values");
  const sorted = [...values].sort((first, second) => first - second);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

/** "24.1 ms", "1.32 s" @param {number} milliseconds */
export function duration(milliseconds) {
  if (milliseconds >= 1000) return `${(milliseconds / 1000).toFixed(2)} s`;
  return `${milliseconds.toFixed(milliseconds >= 100 ? 0 : 1)} ms`;
}

/** "412 MiB" @param {number} kibibytes */
export const mebibytes = (kibibytes) => `${(kibibytes / 1024).toFixed(kibibytes >= 10 * 1024 ? 0 : 1)} MiB`;

/**
 * The spread of repetitions, for the notes: "7 runs, 1.18–1.32 s".
 * @param {number[]} values
 * @param {(value: number) => string} format
 */
export const spread = (values, format) =>
  `${values.length} runs, ${format(Math.min(...values))}–${format(Math.max(...values))}`;

/**
 * A figure whose limit is a ratio to its reference: both are medians of their repetitions.
 * @param {{ work: string, measured: number[], reference: number[], limit: number,
 *   format: (value: number) => string, notes?: string[] }} figures
 * @returns {Figure}
 */
export function ratioFigure({ work, measured, reference, limit, format, notes = [] }) {
  // Judged as printed, to two places.
  const ratio = Math.round((median(measured) / median(reference)) * 100) / 100;
  return {
    work,
    measured: format(median(measured)),
    reference: format(median(reference)),
    ratio,
    limit: `${limit}×`,
    met: ratio <= limit,
    notes: [
      ...(measured.length > 1
        ? [`measured: ${spread(measured, format)}; reference: ${spread(reference, format)}`]
        : []),
      ...notes,
    ],
  };
}

/**
 * Measures each figure in turn, reference and work alternating so that a drift of the machine touches both alike.
 * @param {number} repetitions
 * @param {() => Promise<number>} measure
 * @param {() => Promise<number>} reference
 */
export async function alternate(repetitions, measure, reference) {
  const measured = [];
  const referenced = [];
  for (let repetition = 0; repetition < repetitions; repetition++) {
    referenced.push(await reference());
    measured.push(await measure());
  }
  return { measured, reference: referenced };
}

const COLUMNS = /** @type {const} */ (["work", "measured", "reference", "ratio", "limit", "met"]);

/** @param {Figure} figure */
function cellsOf(figure) {
  if (figure.missing) return [figure.work, "not available yet", "", "", figure.limit ?? "", ""];
  if (figure.failure) return [figure.work, "could not measure", "", "", figure.limit ?? "", ""];
  return [
    figure.work,
    figure.measured ?? "",
    figure.reference ?? "",
    figure.ratio === undefined ? "" : `${figure.ratio.toFixed(2)}×`,
    figure.limit ?? "",
    figure.met === undefined ? "" : figure.met ? "yes" : "NO",
  ];
}

/**
 * The table, then what each line noted.
 * @param {Figure[]} figures
 */
export function tableOf(figures) {
  const rows = [[...COLUMNS], ...figures.map(cellsOf)];
  const widths = COLUMNS.map((_, column) => Math.max(...rows.map((row) => row[column].length)));
  const line = (/** @type {string[]} */ row) =>
    row
      .map((cell, column) => (column === 0 ? cell.padEnd(widths[column]) : cell.padStart(widths[column])))
      .join("  ")
      .trimEnd();
  const text = [line(rows[0]), widths.map((width) => "-".repeat(width)).join("  "), ...rows.slice(1).map(line)];
  for (const figure of figures) {
    const said = [...(figure.notes ?? []), figure.missing ?? "", figure.failure ?? ""].filter(Boolean);
    if (said.length > 0) text.push("", `${figure.work}:`, ...said.map((note) => `  ${note}`));
  }
  return text.join("\n");
}
