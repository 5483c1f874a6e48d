// The page's side of the program (linked in front of pellimor.js): the command line from the page's
// address, the data folder in IndexedDB, and the progress and messages the page shows.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';
  // Where IndexedDB is mounted; engine/platform/WebPlatform.h names the same folder.
  var DATA = '/data';

  // Options that may come from the address (?lang=en&seed=1): the ones that change how the game looks
  // and plays, never a path.
  var ALLOWED = ['lang', 'region', 'offline', 'seed', 'now', 'ads-latency', 'ads-fill', 'autoplay',
                 'bot-choice', 'remote-config-latency'];
  var args = [];
  try {
    new URLSearchParams(window.location.search).forEach(function (value, key) {
      if (ALLOWED.indexOf(key) < 0) {
        console.warn('pellimor: address option "' + key + '" is not taken');
        return;
      }
      args.push('--' + key);
      if (key !== 'offline') args.push(value);
    });
  } catch (e) {
    console.warn('pellimor: cannot read the address options', e);
  }
  Module['arguments'] = args;

  var page = window.pellimorPage || {};
  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) { console.warn(text); };
  Module['setStatus'] = function (text) { if (page.status) page.status(text); };

  // One write-back at a time; a change during one makes another once it ends.
  var syncing = false, again = false, warned = false;
  function syncData() {
    if (!Module['pellimorPersistent']) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && !warned) {
        warned = true;
        console.warn('pellimor: cannot write the data folder to IndexedDB', err);
      }
      if (again) { again = false; syncData(); }
    });
  }
  Module['pellimorSyncData'] = syncData;

  function inData(path) {
    return typeof path === 'string' && (path === DATA || path.indexOf(DATA + '/') === 0);
  }

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    FS.mkdir(DATA);
    // Every atomic save ends with a rename inside the folder (after the bytes and the folder are synced in
    // memory); a deleted file is a change too. Each schedules a write-back after the call has returned.
    var rename = FS.rename, unlink = FS.unlink;
    FS.rename = function (from, to) {
      rename(from, to);
      if (inData(to)) setTimeout(syncData, 0);
    };
    FS.unlink = function (path) {
      unlink(path);
      if (inData(path)) setTimeout(syncData, 0);
    };
    var noStorage = function (why) {
      Module['pellimorPersistent'] = false;
      console.warn('pellimor: progress is not kept (' + why + ')');
      if (page.notKept) page.notKept();
    };
    if (typeof indexedDB === 'undefined' || typeof IDBFS === 'undefined') {
      noStorage('no IndexedDB');
      return;
    }
    try {
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      noStorage(e);
      return;
    }
    // The saved folder is in memory before main runs, so the first frame reads it.
    addRunDependency('pellimor-data');
    FS.syncfs(true, function (err) {
      if (err) noStorage(err);
      else Module['pellimorPersistent'] = true;
      removeRunDependency('pellimor-data');
    });
  }]);

  // Leaving or hiding the page writes the folder back (appended logs included).
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') syncData();
  });
  window.addEventListener('pagehide', syncData);
})();
