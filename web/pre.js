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

  // The analytics lines (one JSON object each, as the desktop writes to events.jsonl) go to the console and
  // into a ring of the last EVENTS_KEPT, which pellimor.downloadEvents() saves as events.jsonl. Nothing is
  // stored: a file in the data folder would grow IndexedDB without bound.
  var EVENTS_KEPT = 5000;
  var ring = [], next = 0;
  Module['pellimorEvent'] = function (line) {
    console.log(line);
    if (ring.length < EVENTS_KEPT) ring.push(line);
    else ring[next] = line;
    next = (next + 1) % EVENTS_KEPT;
  };
  function events() {
    return ring.length < EVENTS_KEPT ? ring.slice() : ring.slice(next).concat(ring.slice(0, next));
  }
  var api = window.pellimor = window.pellimor || {};
  // The kept lines, oldest first.
  api.events = events;
  // Saves the kept lines as events.jsonl (the browser's download); returns how many it saved.
  api.downloadEvents = function () {
    var lines = events();
    var blob = new Blob([lines.length ? lines.join('\n') + '\n' : ''], { type: 'application/x-ndjson' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'events.jsonl';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    return lines.length;
  };

  // The remote configuration: remote-config.json beside the page, when there is one, becomes the game's
  // --remote-config file (in memory, outside the data folder). Fetched while the rest loads; main waits for the
  // answer through a run dependency. Not found means no configuration, as a desktop run without the option;
  // offline (?offline) the game never fetches one, so neither does the page.
  var REMOTE_CONFIG = '/remote/remote-config.json';
  var remoteConfig = args.indexOf('--offline') >= 0 ? Promise.resolve(null)
    : fetch('remote-config.json', { cache: 'no-cache', credentials: 'same-origin' }).then(function (r) {
      if (r.ok) return r.arrayBuffer();
      if (r.status !== 404) console.warn('pellimor: remote-config.json answered ' + r.status + '; none used');
      return null;
    }).catch(function (e) {
      console.warn('pellimor: cannot fetch remote-config.json; none used', e);
      return null;
    });

  var page = window.pellimorPage || {};
  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) { console.warn(text); };
  Module['setStatus'] = function (text) { if (page.status) page.status(text); };

  // One write-back at a time; a change during one makes another once it ends. A failed one is tried again
  // after a while (longer after each failure in a row); each write-back copies all that IndexedDB lacks.
  var syncing = false, again = false, warned = false, writeBack = 0, retryMs = 1000;
  function syncData() {
    if (!Module['pellimorPersistent']) return;
    if (syncing) { again = true; return; }
    syncing = true;
    if (IDBFS.dbs[DATA]) watch(IDBFS.dbs[DATA]);
    var mine = ++writeBack;
    FS.syncfs(false, function (err) {
      if (mine === writeBack) synced(err);  // else given up on already (aborted)
    });
  }
  function synced(err) {
    syncing = false;
    if (err) {
      if (!warned) {
        warned = true;
        console.warn('pellimor: cannot write the data folder to IndexedDB', err);
      }
      again = false;
      setTimeout(syncData, retryMs);
      retryMs = Math.min(retryMs * 2, 60000);
      return;
    }
    retryMs = 1000;
    if (again) { again = false; syncData(); }
  }
  // A write-back whose transaction the browser aborts (storage full, a page in the background) never answers
  // through FS.syncfs; the abort reaches the database's listeners. A connection the browser closes is opened
  // anew by the next write-back.
  function watch(db) {
    if (db.pellimorWatched) return;
    db.pellimorWatched = true;
    db.addEventListener('abort', function (e) {
      if (!syncing) return;
      ++writeBack;
      synced((e.target && e.target.error) || 'the write was aborted');
    });
    db.addEventListener('close', function () {
      if (IDBFS.dbs[DATA] === db) delete IDBFS.dbs[DATA];
    });
  }
  Module['pellimorSyncData'] = syncData;

  function inData(path) {
    return typeof path === 'string' && (path === DATA || path.indexOf(DATA + '/') === 0);
  }

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    addRunDependency('pellimor-remote-config');
    remoteConfig.then(function (bytes) {
      try {
        if (bytes) {
          FS.mkdir('/remote');
          FS.writeFile(REMOTE_CONFIG, new Uint8Array(bytes));
          args.push('--remote-config', REMOTE_CONFIG);
        }
      } catch (e) {
        console.warn('pellimor: cannot keep remote-config.json; none used', e);
      } finally {
        removeRunDependency('pellimor-remote-config');
      }
    });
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
    // The game logs the one warning, with this reason; the page shows its notice.
    var noStorage = function (why) {
      Module['pellimorPersistent'] = false;
      Module['pellimorNotKept'] = String(why || 'IndexedDB refused');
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
      // A database the browser refused to open (private mode) may come back as no error, or as a later one:
      // without an open database nothing is kept.
      var opened = !!IDBFS.dbs[DATA];
      if (err || !opened) noStorage(opened ? err : 'the browser refused to open it');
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
