// JavaScript the browser build links in (emcc --js-library). SDL's audio callback calls
// emscripten's dynCall, which this emscripten leaves out unless something asks for it.
mergeInto(LibraryManager.library, {
  ballspire_keep_runtime__deps: ["$dynCall"],
  ballspire_keep_runtime: function() {},
});
