// The page's side of the browser build (emscripten --pre-js): the canvas
// and the persistent data folder in IndexedDB (/data, where
// src/app/PageMain.cpp keeps the progress), loaded before main runs. The
// game writes it through (engine/backend/sdl/BrowserPage).
Module.canvas = document.getElementById('canvas');

// The canvas in whole CSS pixels, as large as the page allows at the phone's
// shape. SDL sizes the canvas pixels from these; with a fraction of a pixel
// its drawable and the canvas would differ by one, leaving a seam.
(function() {
  var canvas = Module.canvas;
  function fit() {
    var width = Math.floor(Math.min(innerWidth, innerHeight * 9 / 16));
    var height = Math.min(innerHeight, Math.round(width * 16 / 9));
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  }
  fit();
  // Registered before SDL's own listener, so it runs first.
  window.addEventListener('resize', fit);
})();
Module.wordchatLog = [];

(function() {
  var status = document.getElementById('status');
  function show(text) { if (status) { status.textContent = text; status.hidden = !text; } }
  Module.print = function(text) { console.log(text); };
  Module.setStatus = function(text) { if (!Module.wordchat) show(text ? 'Loading…' : ''); };
  // The game logs "LEVEL MESSAGE" lines to stderr.
  Module.printErr = function(text) {
    if (text.indexOf('info ') === 0) console.log(text);
    else if (text.indexOf('error ') === 0) console.error(text);
    else console.warn(text);
    Module.wordchatLog.push(text);
    // The game's own reasons for not starting ("wordchat: ...") go on the page.
    var started = Module.wordchat && Module.wordchat.frames > 0;
    if (!started && text.indexOf('wordchat: ') === 0) show('The game could not start. ' + text.slice(10));
  };
  Module.onRuntimeInitialized = function() { show(''); };
  Module.onAbort = function(what) { show('The game stopped: ' + what); };
})();

Module.preRun = (Module.preRun || []).concat([function() {
  ENV.WORDCHAT_FONT_DIR = '/fonts';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('wordchat-data');
  FS.syncfs(true, function(error) {
    // Without IndexedDB (some private windows) the game runs and forgets.
    if (error) err('wordchat: cannot read the saved progress from IndexedDB: ' + error);
    removeRunDependency('wordchat-data');
  });
}]);

// Appends (the analytics lines) reach IndexedDB with the next whole-file
// save; a page closed or sent to the background first must not lose them.
(function() {
  function flush() { if (Module.wordchat && Module.wordchat.sync) Module.wordchat.sync(); }
  window.addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') flush();
  });
})();
