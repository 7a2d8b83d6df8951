// The page's one way to the native host, installed before any script of the application's own pages runs.
// A call is a POST to the page's own origin: arguments travel as JSON, file contents as raw bytes. Every call that
// fails rejects with one plain text.
(() => {
  const ROUTE = `${location.origin}/.bridge/`;

  /** @param {unknown} failure */
  const textOf = (failure) => (failure instanceof Error ? failure.message : String(failure));

  /**
   * @param {string} route
   * @param {object} [args]
   * @param {Uint8Array} [bytes] sent raw beside the arguments
   */
  async function post(route, args = {}, bytes) {
    /** @type {RequestInit} */
    const request = bytes
      ? {
          method: "POST",
          body: /** @type {Uint8Array<ArrayBuffer>} */ (bytes),
          headers: { "X-Bridge-Arguments": encodeURIComponent(JSON.stringify(args)) },
        }
      : { method: "POST", body: JSON.stringify(args), headers: { "Content-Type": "application/json" } };
    let response;
    try {
      response = await fetch(ROUTE + route, request);
    } catch (failure) {
      throw `The application did not answer: ${textOf(failure)}`;
    }
    if (!response.ok) throw await response.text();
    return response;
  }

  /** @param {Response} response */
  const answerOf = async (response) => JSON.parse(await response.text());
  /**
   * @param {string} name
   * @param {object} [args]
   */
  const command = async (name, args) => answerOf(await post(`command/${encodeURIComponent(name)}`, args ?? {}));
  /**
   * @param {string} service
   * @param {string} name
   * @param {object} [args]
   * @param {Uint8Array} [bytes]
   */
  const operation = async (service, name, args, bytes) =>
    post(`service/${service}/${name}`, args, bytes).then(answerOf);
  /**
   * @param {string} service
   * @param {string} name
   * @param {object} args
   */
  const bytesOf = async (service, name, args) =>
    new Uint8Array(await (await post(`service/${service}/${name}`, args)).arrayBuffer());

  /**
   * Text and byte arrays only: other bodies are refused before they reach the host.
   * @param {unknown} content
   */
  function rawBytes(content) {
    if (content instanceof Uint8Array) return content;
    if (ArrayBuffer.isView(content)) return new Uint8Array(content.buffer, content.byteOffset, content.byteLength);
    if (content instanceof ArrayBuffer) return new Uint8Array(content);
    throw "File content must be a Uint8Array.";
  }

  /** @param {NativePathOptions} [options] */
  const where = (options) => (options?.baseDir ? { baseDir: options.baseDir } : {});

  /** @type {NativeBridge["fs"]} */
  const fs = {
    exists: (path, options) => operation("fs", "exists", { path, ...where(options) }),
    stat: (path, options) => operation("fs", "stat", { path, ...where(options) }),
    mkdir: (path, options) => operation("fs", "mkdir", { path, ...where(options) }),
    readDir: (path, options) => operation("fs", "read_dir", { path, ...where(options) }),
    readFile: (path, options) => bytesOf("fs", "read_file", { path, ...where(options) }),
    readTextFile: async (path, options) =>
      new TextDecoder().decode(await bytesOf("fs", "read_text_file", { path, ...where(options) })),
    writeFile: async (path, bytes, options) =>
      operation("fs", "write_file", { path, ...where(options) }, rawBytes(bytes)),
    writeTextFile: async (path, text, options) =>
      operation("fs", "write_text_file", { path, ...where(options) }, new TextEncoder().encode(String(text))),
    rename: (oldPath, newPath, options) => operation("fs", "rename", { oldPath, newPath, ...where(options) }),
    remove: (path, options) =>
      operation("fs", "remove", { path, ...where(options), recursive: Boolean(options?.recursive) }),
  };

  const dialog = {
    /** @param {NativeFileDialogOptions} options */
    open: (options = {}) => operation("dialog", "open", options),
    /** @param {NativeFileDialogOptions & { defaultPath?: string }} options */
    save: (options = {}) => operation("dialog", "save", options),
    /**
     * @param {unknown} message
     * @param {{ title?: string }} options
     */
    message: (message, options = {}) => operation("dialog", "message", { ...options, message: String(message) }),
  };

  /** @type {Map<string, Set<(payload: any) => void>>} */
  const listeners = new Map();
  /** @type {NativeBridge["events"]} */
  const events = {
    async listen(event, listener) {
      await operation("event", "listen", { event });
      const forEvent = listeners.get(event) ?? new Set();
      listeners.set(event, forEvent);
      /** @param {any} payload */
      const own = (payload) => listener(payload);
      forEvent.add(own);
      return async () => {
        forEvent.delete(own);
        await operation("event", "unlisten", { event });
      };
    },
  };
  // The host delivers every event here; it reaches the listeners of this page.
  Object.defineProperty(window, "__nativeBridgeDeliver", {
    /**
     * @param {string} event
     * @param {string} payloadText
     */
    value(event, payloadText) {
      const payload = JSON.parse(payloadText);
      for (const listener of [...(listeners.get(event) ?? [])]) {
        try {
          listener(payload);
        } catch (failure) {
          console.error(`A listener of ${event} failed:`, failure);
        }
      }
    },
  });

  /** @type {NativeBridge["windows"]} */
  const windows = {
    list: () => operation("webview", "get_all_webviews"),
    create: (options) => operation("webview", "create_webview_window", options),
    show: (label) => operation("window", "show", { label }),
    setFocus: (label) => operation("window", "set_focus", { label }),
  };

  /** @param {string} path */
  const pathToUrl = (path) => `asset://localhost/${encodeURIComponent(path)}`;

  Object.defineProperty(window, "NativeBridge", {
    value: Object.freeze({
      invoke: /** @type {NativeBridge["invoke"]} */ (command),
      pathToUrl,
      fs: Object.freeze(fs),
      dialog: Object.freeze(dialog),
      events: Object.freeze(events),
      windows: Object.freeze(windows),
    }),
    enumerable: true,
  });

  // alert() shows a native message box and returns at once. confirm() asks the dialog service for a question that
  // the access rules don't grant: it answers a pending result, which is later rejected.
  /** @param {unknown} message */
  window.alert = (message) => {
    dialog.message(message === undefined ? "" : message).catch((failure) => console.error(failure));
  };
  // @ts-expect-error: the page's confirm() answers a promise here, never a boolean
  window.confirm = (/** @type {unknown} */ message) => {
    const answer = operation("dialog", "confirm", { message: String(message) });
    answer.catch(() => {});
    return answer;
  };

  // Links that open a new tab go to the system's default application instead.
  const OPENS_OUTSIDE = /^(https?:\/\/|mailto:|tel:)/;
  document.addEventListener("DOMContentLoaded", () => {
    document.addEventListener("click", (click) => {
      const link = click.target instanceof Element ? click.target.closest("a") : null;
      const address = link?.getAttribute("href") ?? "";
      if (link?.target !== "_blank" || !OPENS_OUTSIDE.test(address)) return;
      click.preventDefault();
      operation("opener", "open", { url: address }).catch((failure) => console.error(failure));
    });
  });
})();
