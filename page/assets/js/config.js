import { DEFAULT_SERVER_URL } from "../../base/product.js";

// An address that an earlier script has set stands.
window.KQ_SERVER_URL ||= DEFAULT_SERVER_URL;
