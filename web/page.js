// The page's side of the browser build (emscripten --pre-js): the canvas,
// the command line, and the persistent data folder in IndexedDB, loaded
// before main runs. The game writes it through (engine/backend/sdl/BrowserPage).
Module.canvas = document.getElementById('canvas');
Module.arguments = ['--data-dir', '/data'];
Module.wordchatLog = [];

(function() {
  var status = document.getElementById('status');
  function show(text) { if (status) { status.textContent = text; status.hidden = !text; } }
  Module.print = function(text) { console.log(text); };
  Module.printErr = function(text) {
    console.warn(text);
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
