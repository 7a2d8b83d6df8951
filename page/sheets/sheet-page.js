/** The script of the sheet page. */
import { $ } from "../ui/dom.js";
import { render } from "../ui/html.js";
import { closePrintSheets, printSheets } from "./controls.js";
import { sheetsFor } from "./layout.js";
import { readSheetQuery } from "./query.js";
import { sheetMarkup } from "./sheet.js";

const { quizName, counts } = readSheetQuery(location.search);
const sheets = sheetsFor(counts).map((sheet) => sheetMarkup(quizName, sheet));
render($("#printSheetsContainer"), sheets);

$("#printButton").addEventListener("click", printSheets);
$("#closeButton").addEventListener("click", closePrintSheets);
Object.assign(window, { printSheets, closePrintSheets });
