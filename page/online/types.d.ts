/** One published pack. */
interface CatalogueEntry {
  packId: string;
  packVersion: string;
  name: string;
  description: string;
  author: string;
  category: string;
  difficulty: string;
  audience: string[];
  tags: string[];
  questionCount: number;
  roundCount: number;
  coverUrl: string;
  isFeatured: boolean;
  /** Null unless the pack is featured. */
  featuredRank: number | null;
  publishedAt: string;
}

interface CataloguePayload {
  schemaVersion: 1;
  packs: CatalogueEntry[];
}

/** The stored copy of the last catalogue that was accepted. */
interface CatalogueCache {
  /** Empty when the server sent none. */
  etag: string;
  fetchedAt: string;
  payload: CataloguePayload;
}

interface CatalogueLoadResult {
  status: "ready" | "offline" | "error";
  source: "network" | "cache" | null;
  packs: CatalogueEntry[];
  fetchedAt: string | null;
  isStale: boolean;
  errorCode?: "catalogue_offline" | "catalogue_invalid_response" | "catalogue_unavailable";
}

/** An empty text lets every pack through. */
interface CatalogueFilters {
  query: string;
  category: string;
  difficulty: string;
  audience: string;
  sort: string;
}

/** The answer of the release check, as it came: nothing in it has been checked. */
interface AppReleaseInfo {
  updateAvailable?: unknown;
  latestVersion?: unknown;
  title?: unknown;
  required?: unknown;
  downloadPageUrl?: unknown;
}
