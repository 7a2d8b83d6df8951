/** The script of the sheet page. */
import { render } from "../ui/html.js";
import { closePrintSheets, printSheets } from "./controls.js";
import { sheetsFor } from "./layout.js";
import { readSheetQuery } from "./query.js";
import { sheetMarkup } from "./sheet.js";

/** @param {string} id */
const element = (id) => /** @type {HTMLElement} */ (document.getElementById(id));

const { quizName, counts } = readSheetQuery(location.search);
const sheets = sheetsFor(counts).map((sheet) => sheetMarkup(quizName, sheet));
render(element("printSheetsContainer"), sheets);

element("printButton").addEventListener("click", printSheets);
element("closeButton").addEventListener("click", closePrintSheets);
Object.assign(window, { printSheets, closePrintSheets });
