#include "platform/store/WalCheckpointer.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform {

namespace {

using std::chrono::milliseconds;

// Pages in the log (4 KiB each, about one per commit) at which a checkpoint is asked, and again
// each time it grows by as much.
constexpr int checkpointPages = 256;
// A log this long (8 MiB) means passive checkpoints do not keep up with the commits (a slow disk,
// a commit every few microseconds).
constexpr int restartPages = 8 * checkpointPages;
// Passive passes to find the log copied to its end before trying again a little later.
constexpr int passivePasses = 2;
// How long a restarting checkpoint waits for a commit (tens of microseconds) to end.
constexpr int busyTimeoutMs = 10;
// A checkpoint not done is tried again after the first; a failed one after these, doubling from
// the first to the last.
constexpr milliseconds firstRetry{50};
constexpr milliseconds lastRetry{1000};

} // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file, std::string vfs)
    : file_(std::move(file)), vfs_(std::move(vfs)), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::logGrew(int pages) {
    // The log starts again from page 1 after a checkpoint. Asking again only after another
    // stretch of growth leaves the frame thread room to restart it; past the length that calls
    // for a restart, every commit asks until one has run.
    if (pages < askedAt_)
        askedAt_ = 0;
    if (pages < askedAt_ + checkpointPages && pages < restartPages)
        return;
    askedAt_ = pages;
    request();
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
    milliseconds delay{0};
    while (true) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_)
            break;
        requested_ = false;
        lock.unlock();
        Outcome outcome = checkpoint();
        lock.lock();
        if (outcome == Outcome::Done) {
            delay = milliseconds{0};
            continue;
        }
        // A request stands until a checkpoint is done: a full disk stops the log from growing,
        // and so the asking. One that commits kept outrunning is tried again shortly, or at once
        // when asked again; a failed one later and later, however often asked.
        if (outcome == Outcome::NotYet) {
            wake_.wait_for(lock, firstRetry, [this] { return requested_ || stopping_; });
        } else {
            delay = std::clamp(delay * 2, firstRetry, lastRetry);
            wake_.wait_for(lock, delay, [this] { return stopping_; });
        }
        requested_ = true;
    }
    lock.unlock();
    sqlite3_close_v2(db_);
}

WalCheckpointer::Outcome WalCheckpointer::checkpoint() {
    std::string error;
    if (!db_ && !open(error)) {
        fail(error);
        return Outcome::Failed;
    }
    // A passive pass never holds up the frame's commits, but misses the frames they add while it
    // runs. Once a pass finds the log as long as the one before and copied to its end, the next
    // commit writes the log from its start, and the log is cut back to its size limit.
    int lastLog = -1;
    int log = 0;
    for (int pass = 0; pass < passivePasses; ++pass) {
        int copied = 0;
        int code =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
        // Busy: another connection holds a lock the pass needs for a moment. Nothing failed.
        if (code == SQLITE_BUSY)
            return Outcome::NotYet;
        if (code != SQLITE_OK)
            return failed();
        if (copied == log && log == lastLog)
            return succeeded();
        // The pass has copied the bulk of a long log; what is left is quick to copy.
        if (log >= restartPages)
            return restart();
        lastLog = log;
    }
    return Outcome::NotYet;
}

WalCheckpointer::Outcome WalCheckpointer::restart() {
    // Holds off the commits while it copies what is left (they go out a frame later), so that
    // the log stays bounded however fast it grows.
    int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    if (code == SQLITE_BUSY)
        return Outcome::NotYet;
    if (code != SQLITE_OK)
        return failed();
    return succeeded();
}

WalCheckpointer::Outcome WalCheckpointer::succeeded() {
    std::lock_guard lock(mutex_);
    failing_ = false;
    ++completed_;
    return Outcome::Done;
}

WalCheckpointer::Outcome WalCheckpointer::failed() {
    fail(sqlite3_errmsg(db_));
    // A fresh connection for the next try: nothing of a failed one is kept.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return Outcome::Failed;
}

bool WalCheckpointer::open(std::string& error) {
    // Never creates the file: the frame thread's connection does that.
    int code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                               vfs_.empty() ? nullptr : vfs_.c_str());
    if (code == SQLITE_OK)
        code = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // A checkpoint through a connection that has not read the file may find no log and copy
    // nothing (the pragma above happens to read it; this does so on purpose).
    if (code == SQLITE_OK)
        code = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_busy_timeout(db_, busyTimeoutMs);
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
