/**
 * What the bench runs in the window's page. Each function here is sent to the page as its source text, so it may use
 * nothing from this module but its arguments.
 */

/**
 * What installFrameClock gives the page.
 * @typedef {object} BenchPage
 * @property {(act: () => void, isShown?: () => boolean) => Promise<number>} benchTime
 * @property {(milliseconds: number) => Promise<number>} longestFrame
 * @property {(condition: () => unknown, what: string) => Promise<void>} benchWait
 * @property {() => Promise<void>} benchQuiet
 */

/**
 * Gives the page `benchTime(act, isShown)`: the milliseconds from `act()` to the frame after the page changed as
 * `isShown()` tells (two animation frames after the change), or after `act()` itself when it changes nothing. Each
 * timing starts once the page draws at its steady pace, at a moment of the frame drawn at random, alike for a work
 * and its reference.
 */
export function installFrameClock() {
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  /**
   * @param {() => void} act
   * @param {() => boolean} [isShown]
   * @returns {Promise<number>}
   */
  async function benchTime(act, isShown = () => true) {
    await benchQuiet();
    await new Promise((resolve) => setTimeout(resolve, Math.random() * 16));
    return new Promise((resolve, reject) => {
      let started = 0;
      let isSettled = false;
      const limit = setTimeout(() => {
        isSettled = true;
        observer.disconnect();
        reject(new Error("the page never showed the change"));
      }, 20_000);
      const check = () => {
        if (isSettled || !isShown()) return;
        isSettled = true;
        observer.disconnect();
        clearTimeout(limit);
        requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - started)));
      };
      const observer = new MutationObserver(check);
      observer.observe(document.documentElement, {
        subtree: true,
        childList: true,
        attributes: true,
        characterData: true,
      });
      started = performance.now();
      act();
      queueMicrotask(check);
    });
  }

  /**
   * The longest time between two frames while `milliseconds` pass.
   * @param {number} milliseconds
   */
  async function longestFrame(milliseconds) {
    let last = await frame();
    let longest = 0;
    const end = performance.now() + milliseconds;
    while (performance.now() < end) {
      const now = /** @type {number} */ (await frame());
      longest = Math.max(longest, now - /** @type {number} */ (last));
      last = now;
    }
    return longest;
  }

  /**
   * Waits until the condition holds, for at most ten seconds.
   * @param {() => unknown} condition
   * @param {string} what it stands for, in the failure
   */
  async function benchWait(condition, what) {
    for (let waited = 0; !condition(); waited += 20) {
      if (waited > 10_000) throw new Error(`${what} did not happen`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  /**
   * Waits until the page draws at its steady pace: a window that has just started is still loading pictures, and a
   * screen that has just changed may still be moving.
   */
  async function benchQuiet() {
    let last = /** @type {number} */ (await frame());
    for (let steady = 0, frames = 0; steady < 10; frames++) {
      if (frames > 1200) throw new Error("the page never drew at a steady pace");
      const now = /** @type {number} */ (await frame());
      steady = now - last < 20 ? steady + 1 : 0;
      last = now;
    }
  }

  Object.assign(window, { benchTime, longestFrame, benchWait, benchQuiet });
}
