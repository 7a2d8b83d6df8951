import { isValidPackVersion, PACK_VERSION_PATTERN } from "../../packs/pack-release.js";

Object.assign(window, { KettleQuarryPackRelease: Object.freeze({ PACK_VERSION_PATTERN, isValidPackVersion }) });
