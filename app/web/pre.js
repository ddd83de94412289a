// Runs in the page before the program starts.

// The user data folder (/persistent/<app>) lives in the browser's IndexedDB: it is read into
// memory before main() runs, and copied back after each durable write (the program calls
// Module.mekkanautPersistFiles through OS::persist_files). A request made while a copy runs is
// served by one more copy when it ends, so the last write always reaches the storage.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('mekkanaut-user-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('the saved files could not be read from the browser storage: ' + err);
    removeRunDependency('mekkanaut-user-data');
  });
});

// One tab at a time holds the save: two tabs copying their own files over each other's would
// lose the progress of one. The first tab takes the browser's lock "mekkanaut-save" and keeps
// it until it closes; a tab that finds it taken (after a second, the time a reloaded page's old
// document takes to let go) plays on without writing to the browser storage and says so.
Module.mekkanautSaveLock = { held: false, refused: 0 };
Module.preRun.push(function () {
  var lock = Module.mekkanautSaveLock;
  if (!navigator.locks) {
    // Without Web Locks (an old browser, a page not served securely) there is nothing to ask.
    lock.held = true;
    return;
  }
  addRunDependency('mekkanaut-save-lock');
  var tries = 0;
  var ask = function () {
    navigator.locks.request('mekkanaut-save', { ifAvailable: true }, function (granted) {
      if (granted) {
        lock.held = true;
        removeRunDependency('mekkanaut-save-lock');
        // Held until the page goes.
        return new Promise(function () {});
      }
      tries += 1;
      if (tries < 6) {
        setTimeout(ask, 200);
      } else {
        if (Module.mekkanautShowSaveHeldElsewhere) Module.mekkanautShowSaveHeldElsewhere();
        removeRunDependency('mekkanaut-save-lock');
      }
      return undefined;
    }).catch(function () {
      // Refused (a sandboxed frame, an opaque origin): saved as without Web Locks, never stuck
      // loading.
      lock.held = true;
      removeRunDependency('mekkanaut-save-lock');
    });
  };
  ask();
});

// A copy fails when a file it listed goes before it is read (the temporary file of a durable
// write renamed meanwhile): it is then tried again, a few times in a row at most.
Module.mekkanautPersist = { running: false, again: false, done: 0, failures: 0 };
Module.mekkanautPersistFiles = function () {
  var persist = Module.mekkanautPersist;
  if (!Module.mekkanautSaveLock.held) {
    Module.mekkanautSaveLock.refused += 1;
    return;
  }
  if (persist.running) {
    persist.again = true;
    return;
  }
  persist.running = true;
  FS.syncfs(false, function (err) {
    persist.running = false;
    if (err) {
      persist.failures += 1;
      if (persist.failures <= 5) {
        persist.again = true;
      } else {
        console.warn('the saved files could not be written to the browser storage: ' + err);
      }
    } else {
      persist.failures = 0;
      persist.done += 1;
    }
    if (persist.again) {
      persist.again = false;
      Module.mekkanautPersistFiles();
    }
  });
};

// The page's frame counter: the time each frame of the main loop takes (ms of work) and the
// time between frames, kept for the last 600 frames; `elapsed` sums the time between frames,
// each counted up to the 0.25 s a frame may cover in the game.
Module.mekkanautFrames = { count: 0, work: [], interval: [], last: 0, elapsed: 0 };
(function () {
  var started = 0;
  Module.preMainLoop = function () {
    started = performance.now();
  };
  Module.postMainLoop = function () {
    var frames = Module.mekkanautFrames;
    var now = performance.now();
    frames.work.push(now - started);
    if (frames.last) {
      frames.interval.push(started - frames.last);
      frames.elapsed += Math.min(started - frames.last, 250);
    }
    frames.last = started;
    if (frames.work.length > 600) frames.work.shift();
    if (frames.interval.length > 600) frames.interval.shift();
    frames.count += 1;
  };
})();

// A hidden tab is silent: its sound is suspended while the page is hidden and resumes when it
// shows again (only if it was playing: a page the player never clicked stays silent).
Module.mekkanautAudio = { suspendedByHiding: false };
document.addEventListener('visibilitychange', function () {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  var audio = Module.mekkanautAudio;
  if (!context) return;
  if (document.hidden) {
    if (context.state === 'running') {
      audio.suspendedByHiding = true;
      context.suspend();
    }
  } else if (audio.suspendedByHiding) {
    audio.suspendedByHiding = false;
    context.resume();
  }
});

// The browser's own shortcuts (reload, zoom, full screen, developer tools) stay the browser's:
// the page's key handler cancels every key it sees, so such a key is kept from it unless the
// game binds every key of the shortcut. Keys are named as in the game's input map.
(function () {
  var LETTERS = { KeyI: 'I', KeyJ: 'J', KeyC: 'C' };
  var ZOOM = { Equal: 'Equal', Minus: 'Minus', Digit0: '0', NumpadAdd: 'Kp Add', NumpadSubtract: 'Kp Subtract',
               Numpad0: 'Kp 0' };
  // The keys of the shortcut `event` is, or null when it is none.
  var shortcutKeys = function (event) {
    if (event.code === 'F5' || event.code === 'F11' || event.code === 'F12') return [event.code];
    var command = event.ctrlKey || event.metaKey;
    if (!command) return null;
    var modifier = event.ctrlKey ? 'Ctrl' : 'Meta';
    if (event.code === 'KeyR') return event.shiftKey ? [modifier, 'Shift', 'R'] : [modifier, 'R'];
    if (ZOOM[event.code]) return [modifier, ZOOM[event.code]];
    // Developer tools: Ctrl+Shift+I/J/C, or Cmd+Alt+I/J/C.
    var tools = event.ctrlKey ? event.shiftKey : event.altKey;
    if (tools && LETTERS[event.code]) {
      return [modifier, event.ctrlKey ? 'Shift' : 'Alt', LETTERS[event.code]];
    }
    return null;
  };
  var gameBinds = function (keys) {
    if (!Module.calledRun || !Module.ccall) return false;
    return keys.every(function (key) {
      return Module.ccall('mekkanaut_binds_key', 'number', ['string'], [key]) === 1;
    });
  };
  var letBrowserHave = function (event) {
    var keys = shortcutKeys(event);
    if (keys && !gameBinds(keys)) event.stopImmediatePropagation();
  };
  // Capturing on the window runs before the page's key handler, whichever element it watches.
  window.addEventListener('keydown', letBrowserHave, true);
  window.addEventListener('keyup', letBrowserHave, true);
  window.addEventListener('keypress', letBrowserHave, true);
})();
