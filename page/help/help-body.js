import { $, $$ } from "../ui/dom.js";

/**
 * There is one help body, shown in the dialog or on the Help screen; it keeps its tab when it moves.
 * @param {HTMLElement} container
 */
export function moveHelpBodyInto(container) {
  const body = $(".help-modal-body");
  if (body.parentElement !== container) container.append(body);
}

export function bindHelpTabs() {
  const tabs = $$(".help-tab-btn");
  for (const chosen of tabs) {
    chosen.addEventListener("click", () => {
      for (const tab of tabs) {
        tab.classList.toggle("active", tab === chosen);
        $(`#helpTab-${tab.dataset.helpTab}`).classList.toggle("active", tab === chosen);
      }
      $(".help-content").scrollTop = 0;
    });
  }
}
