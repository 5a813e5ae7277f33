#pragma once
// The game's persistent store: 32-bit integers under string keys, read and written in memory and
// committed to `prefs.db` in the data directory once per frame, in one transaction, only when
// something changed, and on quit. A killed process keeps every committed frame. The file is
// opened on first use; a corrupt or unreadable one is moved aside (with its log and index) and a
// fresh store starts. A file that can be read but not written (a full disk, a read-only folder,
// a lock another process holds) is read; the game goes on with the values in memory and the
// store keeps trying to write, less and less often. One that cannot be read for an I/O error is
// left as it is, and the run's values stay in memory only. In the browser the file lives in memory
// and each commit is copied to IndexedDB on a throttle (BrowserSync).

#include "platform/core/Current.h"
#include "platform/store/PrefsDatabase.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class DataDirectory;
class Log;
class WalCheckpointer;

class PrefsStore : public Current<PrefsStore> {
public:
    static constexpr const char* serviceName = "PrefsStore";

    /// `vfs` names a registered SQLite VFS that reaches the file; empty for SQLite's default
    /// (tests pass one that fails writes as a full disk does).
    PrefsStore(const DataDirectory& directory, Log& log, std::string vfs = {});
    /// Commits what is left, then closes the file.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The value of `key`, or `fallback` when it has none.
    int32_t get(std::string_view key, int32_t fallback = 0);
    void set(std::string_view key, int32_t value);
    bool has(std::string_view key);
    void deleteKey(std::string_view key);

    /// Writes the changes made since the last commit in one transaction; does nothing when
    /// nothing changed. A failed write is reported once and kept; after failures in a row the
    /// next try waits 1, 2, 4, ... up to 64 calls.
    void commit();
    /// Writes the pending changes now, without waiting out a back-off, for a moment after which
    /// the game may never run again (going to the background). A lock that another connection
    /// holds for a moment is waited for, up to 50 ms; a failed write is kept, as commit() keeps it.
    /// On the web the store is then copied to the browser's storage at once.
    void commitNow();
    /// Asks that what was set so far reach lasting storage with the next commit, without delay,
    /// for progress the player must not lose (a level won). Natively every commit does so; on the
    /// web that commit is copied to the browser's storage at once instead of on the throttle.
    void keepAtOnce() { keepAtOnce_ = true; }
    /// Transactions committed so far.
    uint64_t commitCount() const { return commits_; }
    /// Checkpoints of the write-ahead log run so far (off the frame thread).
    uint64_t checkpointCount() const;
    const std::filesystem::path& file() const { return file_; }

private:
    enum class State {
        Unopened,
        Open,
        /// No connection now; the next commit opens one.
        Disconnected,
        /// The file could be neither read nor moved aside: it is never written.
        MemoryOnly,
    };

    void ensureOpen();
    void openExisting();
    void moveAside(const std::string& reason);
    /// Moves the log and index beside `aside`, or removes them when the log is empty.
    void moveLogAside(const std::filesystem::path& aside);
    bool connect();
    PrefsDatabase::Status openConnection();
    bool isUnreadable(const PrefsDatabase::Status& status) const;
    /// Writes the pending changes now; true when they are on disk.
    bool writePending();
    void writeFailed(const PrefsDatabase::Status& status);
    void reportWriteFailure(const std::string& reason);
    void reportCheckpointFailure();
    /// Reports a copy to the browser's storage that failed (the web build).
    void reportSyncFailure();
    /// The data folder or the file when it refuses writes, else an empty path.
    std::filesystem::path readOnlyPath() const;

    const DataDirectory& directory_;
    Log& log_;
    std::filesystem::path file_;
    std::string vfs_;
    PrefsDatabase database_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    State state_ = State::Unopened;
    PrefsDatabase::Values values_;
    PrefsDatabase::Changes pending_;
    /// Set when the file on disk holds none of values_ (it is new): all of them go out next.
    bool writeAllOnConnect_ = false;
    bool writeFailing_ = false;
    /// Commits to skip before the next try, and the wait after the next failure.
    int retryWait_ = 0;
    int retryBackOff_ = 0;
    uint64_t commits_ = 0;
    bool keepAtOnce_ = false;
};

} // namespace platform
