/** What `StorageManager` needs of a back end. It hands a driver one operation at a time. */
interface StorageDriver {
  /** The file driver's way to the data directory. */
  api?: import("./native-fs-api.js").NativeFsApi;
  init(): Promise<void>;
  listQuizzes(): Promise<LibraryRegistry>;
  getQuiz(id: string): Promise<QuizPack | null>;
  saveQuiz(id: string, packData: PackData): Promise<void>;
  deleteQuiz(id: string): Promise<void>;
  /** Answers false when there is no such pack. */
  markOfficialPack?(id: string, packVersion: string | null): Promise<boolean>;
  /** Answers false when the user cancelled. */
  exportKQQuiz?(id: string): Promise<boolean>;
  /** Answers the id under which the package was installed. */
  saveKQQuizFromFiles?(id: string | null, files: PackageFiles, name: string, options: InstallOptions): Promise<string>;
}

interface InstallOptions {
  /** Installs the pack as official and read-only. */
  official?: boolean;
}
