/** The build puts these in from config/product.json and the CMake settings. */
export const APP_VERSION = BUILD_SETTINGS.version;
export const DEFAULT_SERVER_URL = BUILD_SETTINGS.serverUrl;
