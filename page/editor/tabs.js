import { el } from "../ui/elements.js";
import { updateCreatorCardPreview } from "./card-preview.js";

/** @param {string} tabName "details", or anything else for the questions */
export function switchCreatorTab(tabName) {
  const isDetails = tabName === "details";
  el.creatorTabDetails.hidden = !isDetails;
  el.creatorTabQuestions.hidden = isDetails;
  /** @type {[HTMLButtonElement, boolean][]} */
  const tabs = [
    [el.tabBtnDetails, isDetails],
    [el.tabBtnQuestions, !isDetails],
  ];
  for (const [button, isActive] of tabs) {
    button.classList.toggle("active", isActive);
    button.setAttribute("aria-selected", String(isActive));
  }
  if (isDetails) updateCreatorCardPreview();
}
