import { $, $$ } from "../ui/dom.js";

/**
 * There is one help body, shown in the dialog or on the Help screen; it keeps its tab when it moves.
 * @param {Element | null} container
 */
export function moveHelpBodyInto(container) {
  const body = $(".help-modal-body");
  if (body && container && body.parentElement !== container) container.append(body);
}

/** A tab shows its own panel of the body that holds it. */
export function bindHelpTabs() {
  for (const chosen of $$(".help-tab-btn")) {
    chosen.addEventListener("click", () => {
      const body = chosen.closest(".help-modal-body") ?? document;
      for (const tab of $$(".help-tab-btn, .help-panel", body)) tab.classList.remove("active");
      chosen.classList.add("active");
      body.querySelector(`#helpTab-${CSS.escape(chosen.dataset.helpTab ?? "")}`)?.classList.add("active");
      const content = body.querySelector(".help-content");
      if (content) content.scrollTop = 0;
    });
  }
}
