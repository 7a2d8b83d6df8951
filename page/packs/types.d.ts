/**
 * The records that quiz content travels in. The types say what the application writes; a pack that came from a package
 * may hold any JSON value in the fields that the install does not check, so show those through `textOf`.
 */

type QuestionType = "text" | "image" | "music" | "mc";
type OptionLetter = "A" | "B" | "C" | "D";
type QuestionOptions = Record<OptionLetter, string>;

/** Further fields, such as extra CSV columns, are stored as they are. */
interface QuizQuestion {
  /** Counted from 1. */
  round: number;
  type: QuestionType;
  category?: string;
  question: string;
  /** For "mc", the letter of the right option. */
  answer: string;
  /** Empty, "media/…" in the pack's folder, an asset path of a built-in pack, or a data: URI. */
  media: string;
  options?: QuestionOptions;
  /** Never stored: a loadable URL of a "media/…" file. */
  resolvedMedia?: string;
  /** Never stored: a file picked in the editor, which saving stores. */
  _tempFile?: File | null;
  /** Never stored: a temporary URL of `_tempFile`. */
  _tempObjectUrl?: string | null;
}

/** What a pack's author says about it. */
interface PackDetails {
  name: string;
  description: string;
  author: string;
  category: string;
  difficulty: string;
  audience: string;
  tags: string[];
  /** A media reference, like a question's `media`. */
  coverImage: string;
  theme: string;
}

interface PackCounts {
  questionCount: number;
  roundCount: number;
}

type PackSource = "bundled" | "local" | "official";

/** A record of `BUNDLED_PACKS`. */
interface BundledPack extends PackDetails {
  questions: QuizQuestion[];
}

/** A pack without its questions, as the library lists it. */
interface PackRegistryEntry extends PackDetails, PackCounts {
  id: string;
  packVersion?: string | null;
  source: PackSource;
  isReadonly?: boolean;
  /** Never stored: set by the listing. */
  isFavorite?: boolean;
  /** Never stored: a loadable URL of a "media/…" cover. */
  resolvedCoverImage?: string;
}

/** Pack id to entry, in the order that the library shows. */
type LibraryRegistry = Map<string, PackRegistryEntry>;

/** A pack with its questions. Built-in packs are read without counts. */
interface QuizPack extends Omit<PackRegistryEntry, keyof PackCounts>, Partial<PackCounts> {
  questions: QuizQuestion[];
}

/** What `saveQuiz` takes. A successful save changes it in place: stored references in, run-time fields out. */
interface PackData extends Partial<Omit<PackDetails, "coverImage">> {
  packVersion?: string | null;
  coverImage?: string | null;
  questions: QuizQuestion[];
  /** The pack whose media folder is copied into this one first. */
  _copyMediaFromQuizId?: string | null;
  /** A newly picked cover picture. */
  _tempCoverFile?: File | null;
}

/** The content of `quiz.json`. */
interface QuizFile extends PackDetails, PackCounts {
  packVersion?: string | null;
  questions: QuizQuestion[];
  source?: PackSource;
  isReadonly?: boolean;
}

/** The content of `manifest.json`. */
interface PackManifest extends PackDetails, PackCounts {
  formatVersion: number;
  id: string;
  packVersion?: string | null;
  type: "kqquiz";
}

/** An unpacked quiz package: entry path to bytes, in archive order. */
type PackageFiles = Map<string, Uint8Array>;
