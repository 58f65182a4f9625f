// The page around the game: the options a link may give, the loading bar, saves kept in
// the browser's storage, audio started by the player's first touch, click or key, the
// back gesture as Escape, and messages in place of the game when it cannot run.
'use strict';

(function () {
  // The folder SDL gives the game for its saves; kept in the browser's storage.
  const SAVE_ROOT = '/libsdl';
  // Options a link may give: those that choose what to play, never a file or folder.
  const FLAGS = ['autoplay', 'practice', 'touch', 'quit-on-end'];
  const VALUES = ['level', 'seconds', 'frames', 'seed', 'option', 'audio-offset', 'services'];

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const status = document.getElementById('status');
  let started = false;
  let frameStart = 0;

  function argumentsFromQuery(search) {
    const args = [];
    for (const [key, value] of new URLSearchParams(search)) {
      if (FLAGS.includes(key)) args.push('--' + key);
      else if (VALUES.includes(key)) args.push('--' + key, value);
      else console.warn('page option "' + key + '" is not one the page takes; ignored');
    }
    return args;
  }

  function showMessage(title, text) {
    loading.hidden = true;
    document.getElementById('message-title').textContent = title;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
  }

  let syncing = false, syncAgain = false;
  function syncSaves() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('the saves could not be stored in the browser: ' + err);
      else Module.savesStored = (Module.savesStored || 0) + 1;
      if (syncAgain) { syncAgain = false; syncSaves(); }
    });
  }

  // Browsers start sound only after a gesture; Chromium counts touchend, not touchstart.
  // The first gesture also adds the history entry the back gesture returns to.
  let historyAdded = false;
  function onGesture() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if (!historyAdded) {
      historyAdded = true;
      history.pushState({ game: true }, '');
    }
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, onGesture, true);
  });
  // A phone's back gesture does what Escape does (pause, or back in the menus), and the
  // page stays.
  window.addEventListener('popstate', function () {
    history.pushState({ game: true }, '');
    for (const type of ['keydown', 'keyup'])
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27,
                                                     which: 27, bubbles: true }));
  });

  // Data that cannot be loaded stops the start with an error outside the game.
  window.addEventListener('error', function (e) {
    if (started) return;
    showMessage('Beatrunner cannot start',
                'The game\'s data could not be loaded (' + (e.message || 'unknown error') +
                '). Check the connection and reload the page.');
  });

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromQuery(location.search),
    print: function (text) { console.log(text); },
    printErr: function (text) {
      // SDL sets the frame timing when it makes the renderer, before the frames start
      // (they then follow the browser's refresh, as asked): not a fault.
      if (/^emscripten_set_main_loop_timing: Cannot set timing mode/.test(text)) return;
      if (/^\[(info|debug)\]/.test(text)) console.log(text);
      else if (/^(\[warning\]|warning:)/.test(text)) console.warn(text);
      else console.error(text);
    },
    setStatus: function (text) {
      const m = /\(([\d.]+)\/([\d.]+)\)/.exec(text);
      if (m && Number(m[2]) > 0) progress.style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
      status.textContent = m ? 'Loading…' : (text || 'Starting…');
    },
    onAbort: function (what) {
      showMessage('Beatrunner stopped', 'The game stopped because of an internal fault (' +
                  what + '). Reload the page to play again.');
    },
    preRun: [function () {
      FS.mkdir(SAVE_ROOT);
      FS.mount(IDBFS, {}, SAVE_ROOT);
      addRunDependency('saves');
      FS.syncfs(true, function (err) {
        if (err) console.warn('the saves could not be read from the browser: ' + err);
        removeRunDependency('saves');
      });
    }],
    onRuntimeInitialized: function () { started = true; },
    // Main-thread time of each frame, for the page's figures (the latest few thousand).
    frameTimes: [],
    preMainLoop: function () { frameStart = performance.now(); },
    postMainLoop: function () {
      const times = Module.frameTimes;
      times.push(performance.now() - frameStart);
      if (times.length > 4000) times.splice(0, times.length - 4000);
    },
    syncSaves: syncSaves,
    showMessage: showMessage,
    firstFrameShown: function () {
      Module.firstFrameMs = performance.now();
      loading.hidden = true;
    },
  };
})();
