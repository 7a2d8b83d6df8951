import { el } from "../ui/elements.js";
import { elementOf, html } from "../ui/html.js";
import { loadClip, unloadClip } from "./audio-player.js";
import { mediaNameOf, mediaSourceOf } from "./media-source.js";
import { fitQuestion } from "./question-fit.js";

/**
 * Prepares the picture or the player for a question, and lets go of the previous question's.
 * @param {QuizQuestion} question
 */
export function renderMedia(question) {
  unloadClip();
  el.media.replaceChildren();
  el.media.hidden = question.type !== "image";
  el.music.hidden = question.type !== "music";
  if (question.type === "image") el.media.append(pictureOf(question));
  if (question.type === "music") loadClip(question);
}

/** @param {QuizQuestion} question */
function pictureOf(question) {
  const source = mediaSourceOf(question);
  if (!source) return pictureNotice(question);
  const picture = elementOf(html`<img class="qs-image" src="${source}" alt="Question image">`);
  // A picture that fails after the game has moved on is out of the page, so replacing it changes nothing.
  picture.addEventListener("error", () => {
    picture.replaceWith(pictureNotice(question));
    fitQuestion();
  });
  return picture;
}

/** @param {QuizQuestion} question */
const pictureNotice = (question) =>
  elementOf(html`
    <div class="qs-media-notice">
      <div class="qs-media-notice-icon">🖼️</div>
      <div class="qs-media-notice-title">Image Unavailable</div>
      <div class="qs-media-notice-file">${mediaNameOf(question)}</div>
    </div>`);
