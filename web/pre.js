// Linked into grondel.js ahead of emscripten's runtime (--pre-js): the page's save folder.
//
// The program keeps its progress in /save (grondel.dat, grondel.bak). That folder is emscripten's IDBFS:
// a copy in memory of files kept in the browser's IndexedDB (database "/save", object store
// "FILE_DATA", one record per path). It is read from IndexedDB before the program starts, and written
// back after every save (the program calls Module.grondelSyncSaves once a save is renamed into place).

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('grondel-save');
  FS.syncfs(true, function (error) {
    // Without storage (a private window that refuses IndexedDB) the game runs and saves in memory only.
    if (error) console.warn('save: the stored progress cannot be read: ' + error);
    removeRunDependency('grondel-save');
  });
});

// Saves are written to IndexedDB one sync at a time: a save that comes while one is being written is
// sent by a second sync right after it, which carries the newest files.
Module['savesSynced'] = 0;
(function () {
  var busy = false, again = false;
  function sync() {
    busy = true;
    again = false;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.error('save: cannot write to the browser storage: ' + error);
      else Module['savesSynced']++;
      if (again) sync();
    });
  }
  Module['grondelSyncSaves'] = function () {
    if (busy) again = true;
    else sync();
  };
})();
