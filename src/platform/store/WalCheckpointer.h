#pragma once
// Keeps the store's write-ahead log short: copies it back into the file on a thread of its own,
// through a connection of its own, so that a checkpoint (milliseconds of writes and fsyncs) never
// runs inside a frame. The frame thread reports the log's length after each commit and never
// waits. A checkpoint that fails (a full disk) is tried again, less and less often, and one that
// the commits keep from finishing is tried again shortly, until one is done.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace platform {

class WalCheckpointer {
public:
    /// `vfs` as for PrefsDatabase: empty for SQLite's default.
    WalCheckpointer(std::filesystem::path file, std::string vfs);
    /// Stops the thread; a checkpoint under way finishes first.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Called on the frame thread after each commit with the pages in the log; asks for a
    /// checkpoint each time the log has grown by 256 pages, and after every commit once it is
    /// past 2,048 (8 MiB). Returns at once.
    void logGrew(int pages);
    /// Asks for a checkpoint now (a write failed for want of room) and returns at once.
    void request();
    /// Checkpoints after which the next commit writes the log from its start.
    uint64_t completed() const { return completed_.load(); }
    /// The message of a failure not yet taken, or an empty string. A run of failures gives one.
    std::string takeFailure();

private:
    enum class Outcome { Done, NotYet, Failed };

    void run();
    Outcome checkpoint();
    Outcome restart();
    Outcome succeeded();
    Outcome failed();
    bool open(std::string& error);
    void fail(const std::string& reason);

    std::filesystem::path file_;
    std::string vfs_;
    /// The log's length at the last request; the frame thread's alone.
    int askedAt_ = 0;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    bool failing_ = false;
    std::string failure_;
    std::atomic<uint64_t> completed_ = 0;
    std::thread thread_;
};

} // namespace platform
