import { AppUpdateService } from "../../online/update-notices.js";
import { onDocumentReady } from "../../ui/dom.js";

Object.assign(window, { AppUpdateService });

onDocumentReady(AppUpdateService.init);
