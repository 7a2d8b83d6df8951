/**
 * The page's one way to the native host. It is installed before any script of the page runs and is absent in a plain
 * browser. Every call that fails rejects with one plain text, not with an Error.
 */
interface NativeBridge {
  /** Calls a command of the program, such as `get_diagnostics`, with one JSON object of arguments. */
  invoke<Name extends string>(
    name: Name,
    args?: Record<string, unknown>,
  ): Promise<Name extends keyof NativeAnswers ? NativeAnswers[Name] : unknown>;
  /** The `asset://localhost/…` URL of an absolute local path. */
  pathToUrl(path: string): string;

  fs: {
    exists(path: string, options?: NativePathOptions): Promise<boolean>;
    stat(path: string, options?: NativePathOptions): Promise<{ size: number; isFile: boolean; isDirectory: boolean }>;
    /** Creates the folder and any missing parents. */
    mkdir(path: string, options?: NativePathOptions): Promise<void>;
    readDir(path: string, options?: NativePathOptions): Promise<{ name: string; isDirectory: boolean }[]>;
    readFile(path: string, options?: NativePathOptions): Promise<Uint8Array>;
    readTextFile(path: string, options?: NativePathOptions): Promise<string>;
    /** Writes, renames and removals are on disk before they are answered. */
    writeFile(path: string, bytes: Uint8Array, options?: NativePathOptions): Promise<void>;
    writeTextFile(path: string, text: string, options?: NativePathOptions): Promise<void>;
    rename(oldPath: string, newPath: string, options?: NativePathOptions): Promise<void>;
    remove(path: string, options?: NativePathOptions & { recursive?: boolean }): Promise<void>;
  };

  /** A chosen path joins the page's file scope; a cancelled dialog answers null. */
  dialog: {
    open(options: NativeFileDialogOptions): Promise<string | null>;
    save(options: NativeFileDialogOptions & { defaultPath?: string }): Promise<string | null>;
    message(text: string): Promise<void>;
  };

  events: {
    /** Answers, once the listener is in place, the function that removes it. */
    listen<Name extends keyof NativeEvents>(
      name: Name,
      listener: (payload: NativeEvents[Name]) => void,
    ): Promise<() => Promise<void>>;
  };

  windows: {
    /** The labels of the open windows. */
    list(): Promise<string[]>;
    /** `url` is relative to the root of the embedded assets. */
    create(options: {
      label: string;
      url: string;
      title: string;
      width: number;
      height: number;
      resizable: boolean;
    }): Promise<void>;
    show(label: string): Promise<void>;
    setFocus(label: string): Promise<void>;
  };
}

/** What the program's commands answer. */
interface NativeAnswers {
  close_print_window: null;
  download_owned_pack: string;
  get_app_local_data_dir: string;
  get_diagnostics: DiagnosticsInfo;
  get_opened_urls: string[];
  open_kettlequarry_url: null;
  print_pdf: null;
}

interface NativePathOptions {
  /** What a relative path is taken against. Without it the path must be absolute. */
  baseDir?: "appLocalData";
}

interface NativeFileDialogOptions {
  title?: string;
  filters?: { name: string; extensions: string[] }[];
}

interface NativeEvents {
  /** The URL texts of one request of the operating system to open files. */
  "open-file-deep-link": string[];
  "file-drop": { paths: string[] };
  "file-drag-enter": { paths: string[] };
  "file-drag-leave": null;
}

/** The answer of `get_diagnostics`. */
interface DiagnosticsInfo {
  appLocalData: string;
  arch: string;
  platform: string;
  version: string;
}

interface Window {
  NativeBridge?: NativeBridge;
}
