import { AppRouter } from "../../navigation/router.js";

Object.assign(window, { AppRouter });
