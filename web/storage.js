// Runs inside the game's script before the program starts: the player's saved folder /data lives
// in the page's IndexedDB. It is read in before the program's entry (which waits for it) and
// written back after each save the program completes (Module.persistData, coalesced: a save that
// arrives while a copy is running starts one more copy when it ends).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('lightfoot-storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Saved progress could not be read: ' + error);
    removeRunDependency('lightfoot-storage');
  });
});

(function () {
  var running = false;
  var again = false;
  // Whether every completed save has reached IndexedDB.
  Module.persistIdle = function () {
    return !running && !again;
  };
  Module.persistData = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn('Progress could not be stored: ' + error);
      if (Module.onPersisted) Module.onPersisted(!error);
      if (again) {
        again = false;
        Module.persistData();
      }
    });
  };
})();
