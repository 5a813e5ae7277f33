#include "platform/store/WalCheckpointer.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <utility>

namespace platform {

WalCheckpointer::WalCheckpointer(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::request() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

std::string WalCheckpointer::takeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, {});
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_)
            break;
        requested_ = false;
        lock.unlock();
        checkpoint();
        lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(db_);
}

void WalCheckpointer::checkpoint() {
    std::string error;
    if (!db_ && !open(error)) {
        fail(error);
        return;
    }
    int logPages = 0;
    int copiedPages = 0;
    int code =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
    // Busy means another checkpoint is under way: nothing failed.
    if (code != SQLITE_OK && code != SQLITE_BUSY) {
        fail(sqlite3_errmsg(db_));
        return;
    }
    std::lock_guard lock(mutex_);
    failing_ = false;
    if (code == SQLITE_OK && copiedPages == logPages)
        ++completed_;
}

bool WalCheckpointer::open(std::string& error) {
    // Never creates the file: the frame thread's connection does that.
    int code =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        return true;
    error = sqlite3_errmsg(db_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
}

void WalCheckpointer::fail(const std::string& reason) {
    std::lock_guard lock(mutex_);
    if (!failing_)
        failure_ = fmt::format("checkpoint of {} failed: {}", file_.string(), reason);
    failing_ = true;
}

} // namespace platform
