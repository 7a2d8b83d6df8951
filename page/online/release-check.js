/** The question to the pack server: is there a newer release for this build? */

/** @typedef {{ platform: string, arch: string }} Target */

const PLATFORM_NAMES = new Map([
  ["darwin", "macos"],
  ["win32", "windows"],
]);
const ARCH_NAMES = new Map([
  ["arm64", "aarch64"],
  ["x64", "x86_64"],
]);

/** @type {Target[]} */
const SUPPORTED_TARGETS = [
  { platform: "linux", arch: "x86_64" },
  { platform: "macos", arch: "aarch64" },
  { platform: "macos", arch: "x86_64" },
  { platform: "windows", arch: "x86_64" },
];

/**
 * The names by which the server knows a platform and a processor.
 * @param {Target} diagnostics
 * @returns {Target}
 */
export function normalizeTarget({ platform, arch }) {
  return { platform: PLATFORM_NAMES.get(platform) ?? platform, arch: ARCH_NAMES.get(arch) ?? arch };
}

/** @param {Target} target */
export function isSupportedTarget({ platform, arch }) {
  return SUPPORTED_TARGETS.some((supported) => supported.platform === platform && supported.arch === arch);
}

/**
 * Fails unless the server answers with JSON.
 * @param {Target} target
 * @param {string} currentVersion
 * @returns {Promise<AppReleaseInfo | null>}
 */
export async function fetchLatestRelease({ platform, arch }, currentVersion) {
  const query = Object.entries({ platform, arch, edition: "all", currentVersion })
    .map(([key, value]) => `${key}=${encodeURIComponent(value)}`)
    .join("&");
  // Only an absolute address: one that is not would be taken against the page's own.
  const address = new URL(`${window.KQ_SERVER_URL}/api/v1/app-releases/latest?${query}`);
  const response = await fetch(address.href, { cache: "no-store" });
  if (!response.ok) throw new Error(`The release check answered ${response.status}.`);
  return response.json();
}
