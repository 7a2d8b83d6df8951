import { AppearanceService } from "../../settings/appearance.js";

AppearanceService.init();
Object.assign(window, { AppearanceService });
