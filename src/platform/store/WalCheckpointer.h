#pragma once
// Copies the store's write-ahead log back into its file on a thread of its own, through a
// connection of its own, so that a checkpoint (milliseconds of writes and fsyncs) never runs
// inside a frame. The frame thread only asks for one; it never waits.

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
    explicit WalCheckpointer(std::filesystem::path file);
    /// Stops the thread; a checkpoint under way finishes first.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Asks for a checkpoint and returns at once.
    void request();
    /// Checkpoints that ran to the end of the log.
    uint64_t completed() const { return completed_.load(); }
    /// The message of a failure not yet taken, or an empty string. A run of failures gives one.
    std::string takeFailure();

private:
    void run();
    void checkpoint();
    bool open(std::string& error);
    void fail(const std::string& reason);

    std::filesystem::path file_;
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
