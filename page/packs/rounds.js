/** The host walks through every round up to a pack's highest, so a huge round number would hang it. */
export const MAX_ROUND = 1000;
