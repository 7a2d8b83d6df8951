import { posterBadges, posterBody, posterMetaBar } from "../library/poster-card.js";
import { $ } from "../ui/dom.js";
import { elementOf, html } from "../ui/html.js";

/** @typedef {{ kind: "installed" | "owned", label: string }} PackAction */

/**
 * What a card's button does.
 * @param {CatalogueEntry} pack
 * @param {Set<string>} installedIds
 * @returns {PackAction}
 */
export function derivePackAction(pack, installedIds) {
  if (installedIds.has(pack.packId)) return { kind: "installed", label: "✓ In Your Library" };
  return { kind: "owned", label: "↓ Owned · Install" };
}

/**
 * @param {CatalogueEntry} pack
 * @param {PackAction & { isBusy: boolean, onClick: () => void }} action
 */
export function createCatalogueCard(pack, { kind, label, isBusy, onClick }) {
  const counts = `${pack.questionCount} Questions (${pack.roundCount} Rounds)`;
  const spokenLabel = kind === "installed" ? `Open ${pack.name} in your library` : `Install owned pack ${pack.name}`;
  const card = elementOf(html`<article class="poster-card catalogue-card">
    <div class="poster-cover-container">
      <img src="${pack.coverUrl}" alt="${pack.name} cover">
      ${posterBadges(pack)}
    </div>
    ${posterBody({ title: pack.name, description: pack.description, logoText: "KettleQuarry" })}
    ${posterMetaBar(counts, pack.isFeatured ? "⭐ Featured" : "Official")}
    <div class="poster-action-bar">
      <button class="catalogue-action ${kind}" type="button" aria-label="${spokenLabel}">${label}</button>
    </div>
  </article>`);

  const cover = $(".poster-cover-container", card);
  $("img", cover).addEventListener("error", () => cover.classList.add("cover-unavailable"), { once: true });
  const button = $("button", card);
  button.toggleAttribute("disabled", isBusy);
  button.addEventListener("click", onClick);
  return card;
}
