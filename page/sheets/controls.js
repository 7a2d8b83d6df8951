/** The sheet page's buttons: the program's command where there is one and it works, else the browser's own way. */

/**
 * @param {"print_pdf" | "close_print_window"} command
 * @param {() => void} inBrowser
 */
async function runCommand(command, inBrowser) {
  if (!window.NativeBridge) return inBrowser();
  try {
    await window.NativeBridge.invoke(command);
  } catch (failure) {
    console.error(`${command} failed:`, failure);
    inBrowser();
  }
}

export const printSheets = () => runCommand("print_pdf", () => window.print());

export const closePrintSheets = () => runCommand("close_print_window", () => window.close());
