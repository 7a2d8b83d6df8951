import { AppUpdateService } from "../../online/update-notices.js";
import { onDocumentReady } from "../../ui/dom.js";

Object.assign(window, { AppUpdateService });

// After the page's other controllers, which start on the same event.
onDocumentReady(() => setTimeout(AppUpdateService.init));
