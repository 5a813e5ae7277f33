// The store's folder in the browser's IndexedDB, linked before the game's own JavaScript
// (--pre-js) into every web build of the store. Before the game starts the folder (the data
// folder under $HOME) is mounted in memory and filled from IndexedDB; the store asks for copies
// back (BrowserSync): after commits on a throttle, at once when a level is won; this file asks
// when the tab is hidden or closed. One copy runs at a time; one asked while it runs follows it,
// once. A failed copy is written to the console and counted. Where there is no IndexedDB (Node.js)
// nothing is mounted and nothing copied.
//
// Module.storeSync tells how it went: `copies` done, `failures`, `lastError`, `busy` (a copy
// runs), `due` (a copy waits for the throttle or for the one that runs).
var storeSync = {
    folder : '/home/web_user/.local/share',
    throttleMs : 2000,
    mounted : false,
    copies : 0,
    failures : 0,
    lastError : '',
    // The reason of a failure the store has not reported yet.
    untaken : '',
    busy : false,
    due : false,
    // Whether the copy that follows the one under way starts at once or waits for the throttle.
    nextAtOnce : false,
    timer : null,
    lastEnd : 0,

    // The copy itself, from memory to IndexedDB; calls done(error) when it ends.
    copy : (done) => FS.syncfs(false, done),

    request : (atOnce) => {
        if (!storeSync.mounted)
            return;
        if (storeSync.busy) {
            storeSync.due = true;
            storeSync.nextAtOnce = storeSync.nextAtOnce || atOnce;
            return;
        }
        if (atOnce) {
            storeSync.start();
            return;
        }
        if (storeSync.timer === null) {
            var wait = Math.max(0, storeSync.lastEnd + storeSync.throttleMs - Date.now());
            storeSync.due = true;
            storeSync.timer = setTimeout(storeSync.start, wait);
        }
    },

    start : () => {
        clearTimeout(storeSync.timer);
        storeSync.timer = null;
        storeSync.due = false;
        storeSync.busy = true;
        storeSync.copy(storeSync.finish);
    },

    finish : (error) => {
        storeSync.busy = false;
        storeSync.lastEnd = Date.now();
        if (error) {
            var reason = 'copying the saved progress to the browser\'s storage failed: ' +
                         String((error && error.message) || error);
            storeSync.failures++;
            storeSync.lastError = reason;
            storeSync.untaken = storeSync.untaken || reason;
            console.error('store: ' + reason);
        } else {
            storeSync.copies++;
        }
        if (storeSync.due) {
            var atOnce = storeSync.nextAtOnce;
            storeSync.due = false;
            storeSync.nextAtOnce = false;
            storeSync.request(atOnce);
        }
    },

    // The reason of the first failure since the last call, or an empty string; for the store.
    takeFailure : () => {
        var reason = storeSync.untaken;
        storeSync.untaken = '';
        return reason;
    },

    // Mounts the folder and fills it before the game's main() runs.
    load : () => {
        FS.mkdirTree(storeSync.folder);
        FS.mount(IDBFS, {}, storeSync.folder);
        storeSync.mounted = true;
        addRunDependency('storeSync');
        FS.syncfs(true, (error) => {
            if (error)
                console.error(
                    'store: reading the saved progress from the browser\'s storage failed: ' +
                    String((error && error.message) || error));
            removeRunDependency('storeSync');
        });
    },
};
Module['storeSync'] = storeSync;

if (typeof indexedDB != 'undefined' && typeof document != 'undefined') {
    if (typeof Module['preRun'] == 'function')
        Module['preRun'] = [ Module['preRun'] ];
    Module['preRun'] = (Module['preRun'] || []).concat([ storeSync.load ]);
    // The last moments the page may have: whatever is committed goes out at once.
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState == 'hidden')
            storeSync.request(true);
    });
    addEventListener('pagehide', () => storeSync.request(true));
    addEventListener('beforeunload', () => storeSync.request(true));
}
