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

// A copy fails when a file it listed goes before it is read (the temporary file of a durable
// write renamed meanwhile): it is then tried again, a few times in a row at most.
Module.mekkanautPersist = { running: false, again: false, done: 0, failures: 0 };
Module.mekkanautPersistFiles = function () {
  var persist = Module.mekkanautPersist;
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
