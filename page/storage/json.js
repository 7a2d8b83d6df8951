/** The indentation of a JSON file. */
export const JsonLayout = Object.freeze({ compact: "", indented: "  " });

/**
 * @param {unknown} value
 * @returns {value is Record<string, any>}
 */
export const isRecord = (value) => typeof value === "object" && value !== null && !Array.isArray(value);

/**
 * How deeply a file's arrays and objects may nest. The formats need four levels; the engine's own writer, which
 * recurses, fails with a stack overflow some thousands deep.
 */
export const MAX_NESTING = 100;

/**
 * Whether valid JSON text nests its arrays and objects no deeper than `MAX_NESTING`.
 *
 * @param {string} text
 */
export function nestsWithinLimit(text) {
  let depth = 0;
  for (let index = 0; index < text.length; index++) {
    const character = text[index];
    if (character === '"') {
      index++;
      while (text[index] !== '"') index += text[index] === "\\" ? 2 : 1;
    } else if (character === "{" || character === "[") {
      if (++depth > MAX_NESTING) return false;
    } else if (character === "}" || character === "]") depth--;
  }
  return true;
}

/** @param {unknown} value */
export const indentedJson = (value) => JSON.stringify(value, null, JsonLayout.indented);

/** @param {string} text */
export function parseRecord(text) {
  const value = JSON.parse(text);
  if (!isRecord(value)) throw new Error("The JSON value is not an object.");
  return value;
}

/**
 * The keys of a valid JSON object in the order written.
 *
 * @param {string} text
 */
function writtenKeys(text) {
  /** @type {string[]} */
  const keys = [];
  let depth = 0;
  let lastStringStart = 0;
  for (let index = 0; index < text.length; index++) {
    const character = text[index];
    if (character === '"') {
      lastStringStart = index++;
      while (text[index] !== '"') index += text[index] === "\\" ? 2 : 1;
    } else if (character === "{") depth++;
    else if (character === "}") depth--;
    else if (character === ":" && depth === 1) keys.push(JSON.parse(text.slice(lastStringStart, index)));
  }
  return keys;
}

/**
 * Reads a JSON object in the order written. A plain object would move keys such as "123" to the front.
 *
 * @param {string} text
 */
export function parseMap(text) {
  const record = parseRecord(text);
  return new Map(writtenKeys(text).map((key) => [key, record[key]]));
}

/**
 * Writes a map as a JSON object, in the map's order.
 *
 * @param {Map<string, object>} map
 * @param {string} layout one of `JsonLayout`
 */
export function stringifyMap(map, layout) {
  const members = [...map].map(([key, value]) =>
    JSON.stringify({ [key]: value }, null, layout)
      .slice(1, -1)
      .trimEnd(),
  );
  return `{${members.join(",")}${layout && map.size > 0 ? "\n" : ""}}`;
}
