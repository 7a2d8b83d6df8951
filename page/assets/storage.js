import { BrowserStorageDriver } from "../storage/browser-driver.js";
import { sanitizeRelativeMediaPath } from "../storage/media-reference.js";
import { NativeFsStorageDriver } from "../storage/native-fs-driver.js";
import { StorageManager } from "../storage/storage-manager.js";

const driver = window.NativeBridge ? new NativeFsStorageDriver(window.NativeBridge) : new BrowserStorageDriver();

Object.assign(window, { quizStorage: new StorageManager(driver), sanitizeRelativeMediaPath });
