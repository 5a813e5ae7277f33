#pragma once
// Keeps the store's folder in the browser's storage (the web build): the folder lives in memory,
// filled from IndexedDB before the game starts (web/browser-storage.js beside the sources), and
// these calls copy it back. One copy runs at a time; one asked while it runs follows it, once. A
// failed copy is written to the console and kept for the store to report. Natively every commit
// is on the disk already, and these calls do nothing.

#include <string>

namespace platform {

class BrowserSync {
public:
    /// After a commit: copies the folder once the throttle allows (two seconds after the last
    /// copy ended), unless a copy is due already.
    static void afterCommit();
    /// Copies the folder now, or right after the copy under way: the runner calls it when the tab
    /// is hidden or closed, after PrefsStore::commitNow(); the store when a level is won.
    static void now();
    /// The reason of the first copy that failed since the last call, or an empty string.
    static std::string takeFailure();
};

} // namespace platform
