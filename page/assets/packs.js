// Declares the built-in packs in their listing order; official-packs.generated.js, loaded next, sets each record.
window.BUNDLED_PACKS = Object.assign(Object.create(null), { default: null, music: null, abc: null });
