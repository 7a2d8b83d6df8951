/**
 * Reads a ZIP archive entry by entry. fflate's `unzipSync` believes the sizes that an archive declares, cuts longer
 * content short and ignores checksums, so the directory is read here and fflate does the inflating.
 */

const END_RECORD = { signature: 0x06054b50, size: 22, longestComment: 0xffff };
const ZIP64_LOCATOR = { signature: 0x07064b50, size: 20 };
const DIRECTORY_HEADER = { signature: 0x02014b50, size: 46 };
const LOCAL_HEADER = { signature: 0x04034b50, size: 30 };
const ZIP64_FIELD_ID = 1;
const IS_IN_ZIP64_FIELD = 0xffffffff;
const Method = Object.freeze({ stored: 0, deflated: 8 });

/** DEFLATE expands a thousandfold at most, so one chunk never yields more than about 16 MiB. */
const CHUNK_SIZE = 16 * 1024;
/** Twice the longest stored block. Beyond it the stream has ended, and fflate would hoard the rest as it comes. */
const MAX_INPUT_WITHOUT_OUTPUT = 128 * 1024;

/** The upper half of code page 437, in which names are written that are not UTF-8. */
const CODE_PAGE_437 =
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐" +
  "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

/**
 * @typedef {object} ZipEntry
 * @property {string} path
 * @property {number} size of the content, as the archive declares it
 * @property {number} checksum
 * @property {number} method
 * @property {Uint8Array} packed
 */

export const damagedArchive = () => new Error("Invalid .kqquiz package: The file is damaged or is not a ZIP archive.");

/** Little-endian reads that never run past the archive's end. */
class ArchiveView {
  #archive;

  /** @param {Uint8Array} archive */
  constructor(archive) {
    this.#archive = archive;
  }

  /**
   * @param {number} offset
   * @param {number} length
   */
  bytes(offset, length) {
    if (offset < 0 || offset + length > this.#archive.length) throw damagedArchive();
    return this.#archive.subarray(offset, offset + length);
  }

  /**
   * @param {number} offset
   * @param {2 | 4 | 8} width in bytes
   */
  number(offset, width) {
    return this.bytes(offset, width).reduceRight((value, byte) => value * 256 + byte, 0);
  }

  /**
   * @param {number} offset
   * @param {{signature: number}} record
   */
  has(offset, { signature }) {
    return offset >= 0 && this.number(offset, 4) === signature;
  }

  /** Where the central directory starts, and how many entries it lists. */
  directory() {
    const last = this.#archive.length - END_RECORD.size;
    let end = last;
    while (!this.has(end, END_RECORD)) {
      if (--end < Math.max(0, last - END_RECORD.longestComment)) throw damagedArchive();
    }
    const locator = end - ZIP64_LOCATOR.size;
    if (!this.has(locator, ZIP64_LOCATOR)) return { count: this.number(end + 10, 2), start: this.number(end + 16, 4) };
    const zip64End = this.number(locator + 8, 8);
    return { count: this.number(zip64End + 32, 8), start: this.number(zip64End + 48, 8) };
  }
}

/**
 * Many tools write UTF-8 names without setting the flag that says so, so the bytes decide.
 *
 * @param {Uint8Array} bytes
 */
function decodeName(bytes) {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return Array.from(bytes, (byte) => (byte < 128 ? String.fromCharCode(byte) : CODE_PAGE_437[byte - 128])).join("");
  }
}

/**
 * An entry's size, packed size and place. Each that the header marks so is the next number of the ZIP64 extra field.
 *
 * @param {ArchiveView} view
 * @param {number} header
 * @param {number} extraFields
 */
function measuresOf(view, header, extraFields) {
  const measures = [24, 20, 42].map((offset) => view.number(header + offset, 4));
  if (!measures.includes(IS_IN_ZIP64_FIELD)) return measures;
  let field = extraFields;
  while (view.number(field, 2) !== ZIP64_FIELD_ID) {
    field += 4 + view.number(field + 2, 2);
    if (field >= extraFields + view.number(header + 30, 2)) throw damagedArchive();
  }
  let taken = 0;
  return measures.map((value) => (value === IS_IN_ZIP64_FIELD ? view.number(field + 4 + 8 * taken++, 8) : value));
}

/**
 * The archive's entries in order, still packed.
 *
 * @param {Uint8Array} archive
 * @returns {Generator<ZipEntry>}
 */
export function* zipEntries(archive) {
  const view = new ArchiveView(archive);
  const { count, start } = view.directory();
  let header = start;
  for (let index = 0; index < count; index++) {
    if (!view.has(header, DIRECTORY_HEADER)) throw damagedArchive();
    const [nameLength, extraLength, commentLength] = [28, 30, 32].map((offset) => view.number(header + offset, 2));
    const name = header + DIRECTORY_HEADER.size;
    const [size, packedSize, local] = measuresOf(view, header, name + nameLength);
    if (!view.has(local, LOCAL_HEADER)) throw damagedArchive();
    const content = local + LOCAL_HEADER.size + view.number(local + 26, 2) + view.number(local + 28, 2);
    yield {
      path: decodeName(view.bytes(name, nameLength)),
      size,
      checksum: view.number(header + 16, 4),
      method: view.number(header + 10, 2),
      packed: view.bytes(content, packedSize),
    };
    header = name + nameLength + extraLength + commentLength;
  }
}

/**
 * @param {ZipEntry} entry
 * @param {number} limit
 */
function inflate({ packed, size: declaredSize }, limit) {
  const bytes = new Uint8Array(declaredSize);
  let size = 0;
  let inputWithoutOutput = 0;
  const inflater = new window.fflate.Inflate((chunk) => {
    if (size + chunk.length <= declaredSize) bytes.set(chunk, size);
    size += chunk.length;
    inputWithoutOutput = chunk.length > 0 ? 0 : inputWithoutOutput + CHUNK_SIZE;
  });
  for (let start = 0; start < packed.length; start += CHUNK_SIZE) {
    if (size > limit || inputWithoutOutput > MAX_INPUT_WITHOUT_OUTPUT) break;
    inflater.push(packed.subarray(start, start + CHUNK_SIZE));
  }
  return { bytes, size };
}

/**
 * An entry's content and its true size. No more than the declared size is kept, and counting stops soon after `limit`.
 *
 * @param {ZipEntry} entry
 * @param {number} limit
 */
export function unpack(entry, limit) {
  if (entry.method === Method.stored) return { bytes: entry.packed, size: entry.packed.length };
  if (entry.method !== Method.deflated) {
    throw new Error("Invalid .kqquiz package: Its files must be stored or deflated, without a password.");
  }
  try {
    return inflate(entry, limit);
  } catch {
    throw damagedArchive();
  }
}
