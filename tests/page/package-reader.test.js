import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import { constants, deflateRawSync } from "node:zlib";
import { zipSync } from "fflate";
import { readPackage } from "../../page/storage/package-reader.js";
import { openLibrary, packageFiles, pictureQuestion } from "../support/library.js";

const MIB = 1024 * 1024;
const DAMAGED = { message: "Invalid .kqquiz package: The file is damaged or is not a ZIP archive." };
const TOO_LARGE = { message: "Package exceeds size limit (50MB)." };

/** @param {Uint8Array} archive */
async function read(archive) {
  (await openLibrary()).disk.put("/in.kqquiz", archive);
  return readPackage("/in.kqquiz");
}

/**
 * Without compression, so that a test can find and change what the archive holds.
 * @param {Iterable<[string, Uint8Array]>} files
 */
const storedZip = (files) => Buffer.from(zipSync(Object.fromEntries(files), { level: 0 }));

/**
 * A package with further entries that hold a raw DEFLATE stream and declare whatever size they like.
 * @param {string[]} names
 * @param {Uint8Array} stream
 * @param {number} declaredSize
 */
function forgedZip(names, stream, declaredSize) {
  const archive = storedZip(packageFiles({ files: Object.fromEntries(names.map((name) => [name, stream])) }));
  for (const name of names) {
    const directoryHeader = archive.lastIndexOf(name) - 46;
    archive.writeUInt16LE(8, directoryHeader + 10);
    archive.writeUInt32LE(declaredSize, directoryHeader + 24);
  }
  return archive;
}

/** @param {number} mebibytes */
function deflatedZeros(mebibytes) {
  const block = deflateRawSync(Buffer.alloc(MIB), { finishFlush: constants.Z_FULL_FLUSH });
  return Buffer.concat([...Array(mebibytes).fill(block), deflateRawSync("")]);
}

/** @param {import("node:test").TestContext} t */
function scratchFolder(t) {
  const folder = mkdtempSync(path.join(tmpdir(), "kettlequarry-package-"));
  t.after(() => rmSync(folder, { recursive: true }));
  return folder;
}

/** Python's zipfile, as a script of another tool may use it: every file below the folders named, in walk order. */
const PYTHON_ZIP = `
import os, sys, zipfile
target, method, *folders = sys.argv[1:]
with zipfile.ZipFile(target, "w", getattr(zipfile, method)) as archive:
    for root in folders:
        for folder, _, names in os.walk(root):
            for name in names:
                archive.write(os.path.join(folder, name))
`;

test("packages made by other tools are read and installed", async (t) => {
  const folder = scratchFolder(t);
  const files = packageFiles({
    manifest: { name: "Café-Night", id: "café night" },
    files: { "media/señal 音.wav": randomBytes(200_000), "media/plain.png": "text ".repeat(100_000), "empty.txt": "" },
  });
  for (const [name, bytes] of new Map(files).set("media/.DS_Store", randomBytes(9))) {
    mkdirSync(path.dirname(path.join(folder, "Pack", name)), { recursive: true });
    writeFileSync(path.join(folder, "Pack", name), bytes);
  }
  mkdirSync(path.join(folder, "__MACOSX/Pack"), { recursive: true });
  writeFileSync(path.join(folder, "__MACOSX/Pack/._quiz.json"), "x");

  const commands = [
    "cd Pack && zip -qr ../out.zip .",
    "zip -qr0 out.zip Pack __MACOSX",
    "zip -qr -fz out.zip Pack",
    "echo 'A comment' | LC_ALL=C zip -qrz out.zip Pack",
    "zip -qr - Pack | cat > out.zip",
    "cd Pack && 7z a -tzip -bd ../out.zip . >/dev/null",
    "7z a -tzip -mx=0 -bd out.zip Pack __MACOSX >/dev/null",
    'python3 -c "$PYTHON_ZIP" out.zip ZIP_DEFLATED Pack __MACOSX',
    'cd Pack && python3 -c "$PYTHON_ZIP" ../out.zip ZIP_STORED .',
  ];
  for (const command of commands) {
    execFileSync("sh", ["-c", `rm -f out.zip && ${command}`], { cwd: folder, env: { ...process.env, PYTHON_ZIP } });
    const { storage, disk } = await openLibrary();
    disk.put("/in.kqquiz", readFileSync(path.join(folder, "out.zip")));
    const result = await readPackage("/in.kqquiz");
    const readFiles = new Map([...result.files].map(([name, bytes]) => [name, Buffer.from(bytes)]));
    readFiles.delete("media/");
    assert.deepEqual({ ...result, files: readFiles }, { name: "Café Night", packId: "café night", files }, command);

    assert.equal(await storage.saveKQQuizFromFiles(null, result.files, result.name), "café night", command);
    for (const [name, bytes] of files) {
      if (!name.endsWith(".json")) assert.deepEqual(disk.bytes(`quizzes/café night/${name}`), bytes, command);
    }
  }
});

test("unzip accepts an exported package", async (t) => {
  const { storage, disk } = await openLibrary();
  await storage.saveQuiz("night", { name: "Night", questions: [pictureQuestion("a.png", "picture")] });
  await storage.exportKQQuiz("night");
  const file = path.join(scratchFolder(t), "out.kqquiz");
  writeFileSync(file, disk.bytes("/out.kqquiz"));
  assert.match(execFileSync("unzip", ["-t", file], { encoding: "utf8" }), /media\/a\.png +OK/);
});

test("entry names are ordinary text, in archive order, and in code page 437 when not UTF-8", async () => {
  const archive = storedZip(packageFiles({ files: { "XproTo__.": "", XYZ: "", "cafX.txt": "" } }));
  archive.write("__proto__", archive.lastIndexOf("XproTo__."));
  archive.write("123", archive.lastIndexOf("XYZ"));
  archive[archive.lastIndexOf("cafX.txt") + 3] = 0x82;
  assert.deepEqual(
    [...(await read(archive)).files.keys()],
    ["manifest.json", "quiz.json", "__proto__", "123", "café.txt"],
  );
});

test("only a single enclosing folder is flattened, and the manifest must give a name", async () => {
  const inFolder = [...packageFiles()].map(
    ([name, bytes]) => /** @type {[string, Uint8Array]} */ ([`Pack/${name}`, bytes]),
  );
  const beside = (/** @type {string} */ name, content = "") =>
    read(storedZip([...inFolder, [name, Buffer.from(content)]]));
  assert.deepEqual((await beside("quiz.json")).files.get("quiz.json"), new Uint8Array(inFolder[1][1]));
  const missing = { message: "Invalid .kqquiz package: Missing manifest.json or quiz.json" };
  await assert.rejects(beside("readme.txt", "x"), missing);
  await assert.rejects(beside("Other/x"), missing);

  const withManifest = (/** @type {string} */ text) =>
    read(storedZip(packageFiles({ files: { "manifest.json": text } })));
  await assert.rejects(withManifest("{"), SyntaxError);
  for (const text of ["null", '{"name":5}'])
    await assert.rejects(withManifest(text), { message: "Invalid manifest: missing name." });
  assert.deepEqual((await withManifest('{"name":"N","id":[7]}')).packId, [7]);
});

test("a damaged archive is refused, never read short or wrong", async () => {
  const whole = storedZip(packageFiles({ files: { "a.txt": "the content" } }));
  for (let length = 0; length < whole.length; length += 7)
    await assert.rejects(read(whole.subarray(0, length)), DAMAGED);
  const flipped = Buffer.from(whole);
  flipped[whole.indexOf("the content")] ^= 1;
  const archives = [
    flipped,
    whole.subarray(40),
    Buffer.from("round,type,question,answer,media\n".repeat(9)),
    forgedZip(["a.bin"], deflatedZeros(1), 10),
    forgedZip(["a.bin"], deflatedZeros(1), 2 * MIB),
    forgedZip(["a.bin"], Buffer.alloc(99, 0xff), 10),
    forgedZip(["a.bin"], Buffer.concat([deflateRawSync("x"), Buffer.alloc(20 * MIB)]), 1),
  ];
  for (const archive of archives) await assert.rejects(read(archive), DAMAGED);
});

test("an archive over the limits is refused without being inflated whole, whatever it declares", async () => {
  const fileTooLarge = { message: "Security Error: File too large - a.bin" };
  const names = (/** @type {number} */ count) => Array.from({ length: count }, (_, index) => `file-${index}.bin`);
  const peakBefore = process.resourceUsage().maxRSS;
  await assert.rejects(read(forgedZip(["a.bin"], deflatedZeros(3000), 3000 * MIB)), fileTooLarge);
  await assert.rejects(read(forgedZip(["a.bin"], deflatedZeros(3000), 10)), fileTooLarge);
  await assert.rejects(read(forgedZip(names(100), deflatedZeros(30), 30 * MIB)), TOO_LARGE);
  await assert.rejects(read(forgedZip(names(100), deflatedZeros(30), 10)), TOO_LARGE);
  await assert.rejects(read(forgedZip(names(499), deflatedZeros(0), 0)), {
    message: "Package exceeds file limit (500).",
  });
  assert.ok((process.resourceUsage().maxRSS - peakBefore) * 1024 < 300 * MIB);

  const { disk } = await openLibrary();
  disk.fs.stat = async () => ({ size: 3000 * MIB, isFile: true, isDirectory: false });
  await assert.rejects(readPackage("/never-read.kqquiz"), TOO_LARGE);
});
