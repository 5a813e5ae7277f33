#include "platform/store/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/store/BrowserSync.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/WalCheckpointer.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace {

// The longest wait, in commits (about a second of frames), between tries to write after failures.
constexpr int longestRetryWait = 64;

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

// prefs.db.corrupt-20250131T120000Z, or with -2, -3, ... when that name is taken.
std::filesystem::path asideName(const std::filesystem::path& file) {
    std::string stamp = fmt::format("{:%Y%m%dT%H%M%SZ}", fmt::gmtime(std::time(nullptr)));
    std::filesystem::path aside = withSuffix(file, ".corrupt-" + stamp);
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = withSuffix(file, fmt::format(".corrupt-{}-{}", stamp, n));
    return aside;
}

} // namespace

PrefsStore::PrefsStore(const DataDirectory& directory, Log& log, std::string vfs)
    : directory_(directory), log_(log), file_(directory.file("prefs.db")), vfs_(std::move(vfs)),
      database_(file_, vfs_) {}

PrefsStore::~PrefsStore() {
    reportCheckpointFailure();
    // No checkpoint holds a lock during the last write; closing the file checkpoints it.
    checkpointer_.reset();
    // The last chance to write: no waiting out a back-off.
    if (!pending_.empty())
        writePending();
    database_.close();
}

int32_t PrefsStore::get(std::string_view key, int32_t fallback) {
    ensureOpen();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool PrefsStore::has(std::string_view key) {
    ensureOpen();
    return values_.find(key) != values_.end();
}

void PrefsStore::set(std::string_view key, int32_t value) {
    ensureOpen();
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value)
        return;
    if (it == values_.end())
        it = values_.emplace(std::string(key), value).first;
    it->second = value;
    if (state_ != State::MemoryOnly)
        pending_.insert_or_assign(std::string(key), value);
}

void PrefsStore::deleteKey(std::string_view key) {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    if (state_ != State::MemoryOnly)
        pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::commit() {
    reportCheckpointFailure();
    reportSyncFailure();
    if (!pending_.empty()) {
        if (retryWait_ > 0) {
            --retryWait_;
            return;
        }
        if (!writePending())
            return;
    }
    if (std::exchange(keepAtOnce_, false))
        BrowserSync::now();
}

void PrefsStore::commitNow() {
    reportCheckpointFailure();
    reportSyncFailure();
    // A busy file fails no write (writeFailing_ stays unset), so only a busy file is tried again.
    for (int tries = 0; tries < 50 && !pending_.empty(); ++tries) {
        if (writePending() || writeFailing_)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    BrowserSync::now();
}

bool PrefsStore::writePending() {
    if (state_ == State::Disconnected && !connect())
        return false;
    PrefsDatabase::Status status = database_.write(pending_);
    // Busy: the checkpoint thread holds a lock for a moment. Waiting would stall the frame;
    // the next frame writes these changes with its own.
    if (status.code == SQLITE_BUSY)
        return false;
    if (!status.ok()) {
        writeFailed(status);
        return false;
    }
    pending_.clear();
    ++commits_;
    BrowserSync::afterCommit();
    if (writeFailing_) {
        log_.info(fmt::format("prefs: {} is written again", file_.string()));
        // A checkpoint that failed meanwhile failed for the same reason, already reported.
        if (checkpointer_)
            checkpointer_->takeFailure();
    }
    writeFailing_ = false;
    retryBackOff_ = 0;
    return true;
}

void PrefsStore::writeFailed(const PrefsDatabase::Status& status) {
    reportWriteFailure(status.message);
    retryBackOff_ = std::clamp(retryBackOff_ * 2, 1, longestRetryWait);
    retryWait_ = retryBackOff_;
    if (status.code == SQLITE_READONLY || status.code == SQLITE_CANTOPEN) {
        // A connection that cannot write stays so; a later try opens a new one.
        database_.close();
        state_ = State::Disconnected;
    } else if (state_ == State::Open && checkpointer_) {
        // A full disk: once checkpointed, the log is written again from its start, in space that
        // it has already.
        checkpointer_->request();
    }
}

uint64_t PrefsStore::checkpointCount() const {
    return checkpointer_ ? checkpointer_->completed() : 0;
}

void PrefsStore::ensureOpen() {
    if (state_ != State::Unopened)
        return;
    state_ = State::Disconnected;
    if (std::filesystem::exists(file_)) {
        openExisting();
        return;
    }
    writeAllOnConnect_ = true;
    connect();
}

void PrefsStore::openExisting() {
    PrefsDatabase::Status status = openConnection();
    if (status.ok())
        status = database_.readAll(values_);
    if (status.ok()) {
        state_ = State::Open;
        return;
    }
    database_.abandon();
    if (isUnreadable(status)) {
        moveAside(status.message);
        return;
    }
    // No room for the log's index, a read-only folder: the file is read on its own, and written
    // once it can be.
    PrefsDatabase::Status read = database_.readWithoutOpening(values_);
    if (read.ok()) {
        writeFailed(status);
        return;
    }
    if (isUnreadable(read)) {
        moveAside(read.message);
        return;
    }
    // Locked, an I/O error: the file may be fine, so it is left alone, and writing this run's
    // values into it could overwrite progress that was never read.
    log_.error(fmt::format("prefs: cannot read {} ({}); it is left as it is and this run's "
                           "progress is kept in memory only",
                           file_.string(), status.message));
    state_ = State::MemoryOnly;
}

bool PrefsStore::isUnreadable(const PrefsDatabase::Status& status) const {
    if (status.code == SQLITE_NOTADB || status.code == SQLITE_CORRUPT)
        return true;
    bool cannotOpen = status.code == SQLITE_CANTOPEN || status.code == SQLITE_PERM;
    return cannotOpen && ::access(file_.c_str(), R_OK) != 0;
}

void PrefsStore::moveAside(const std::string& reason) {
    std::filesystem::path aside = asideName(file_);
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
    if (error) {
        log_.error(fmt::format("prefs: {} cannot be read ({}) nor moved aside to {} ({}); it is "
                               "left as it is and this run's progress is kept in memory only",
                               file_.string(), reason, aside.string(), error.message()));
        state_ = State::MemoryOnly;
        return;
    }
    moveLogAside(aside);
    log_.warning(fmt::format("prefs: {} could not be read ({}); moved it to {} and started a "
                             "fresh store",
                             file_.string(), reason, aside.string()));
    writeAllOnConnect_ = true;
    connect();
}

void PrefsStore::moveLogAside(const std::filesystem::path& aside) {
    std::error_code error;
    // An empty log holds nothing: SQLite made it (and its index) while failing to read the file.
    if (std::filesystem::file_size(withSuffix(file_, "-wal"), error) == 0 && !error) {
        for (std::string_view suffix : {"-wal", "-shm"})
            std::filesystem::remove(withSuffix(file_, suffix), error);
        return;
    }
    // The log and index belong to the moved file; next to a fresh file they would be wrong.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        if (std::filesystem::exists(withSuffix(file_, suffix)))
            std::filesystem::rename(withSuffix(file_, suffix), withSuffix(aside, suffix), error);
    }
}

bool PrefsStore::connect() {
    PrefsDatabase::Status status = openConnection();
    if (!status.ok()) {
        writeFailed(status);
        return false;
    }
    if (writeAllOnConnect_) {
        for (const auto& [key, value] : values_)
            pending_.insert_or_assign(key, value);
        writeAllOnConnect_ = false;
    }
    state_ = State::Open;
    return true;
}

PrefsDatabase::Status PrefsStore::openConnection() {
    if (std::string error = directory_.create(); !error.empty())
        return {SQLITE_CANTOPEN, error};
#ifndef __EMSCRIPTEN__
    // The browser's rollback journal has no log to checkpoint (and the page has one thread).
    if (!checkpointer_)
        checkpointer_ = std::make_unique<WalCheckpointer>(file_, vfs_);
#endif
    return database_.open([this](int pages) {
        if (checkpointer_)
            checkpointer_->logGrew(pages);
    });
}

void PrefsStore::reportWriteFailure(const std::string& reason) {
    if (writeFailing_)
        return;
    writeFailing_ = true;
    std::filesystem::path readOnly = readOnlyPath();
    if (!readOnly.empty()) {
        log_.warning(fmt::format("prefs: progress will not be saved: {} is read-only ({}); the "
                                 "game goes on with the values in memory",
                                 readOnly.string(), reason));
        return;
    }
    log_.warning(fmt::format("prefs: cannot write {} ({}); the game goes on with the values in "
                             "memory and saves them once the disk takes writes again",
                             file_.string(), reason));
}

void PrefsStore::reportCheckpointFailure() {
    if (!checkpointer_)
        return;
    std::string failure = checkpointer_->takeFailure();
    // While writes fail too, the one warning about them covers the checkpoint's failure.
    if (!failure.empty() && !writeFailing_)
        log_.warning("prefs: " + failure + "; it is tried again");
}

void PrefsStore::reportSyncFailure() {
    if (std::string failure = BrowserSync::takeFailure(); !failure.empty())
        log_.warning("prefs: " + failure + "; it is tried again with the next commit");
}

std::filesystem::path PrefsStore::readOnlyPath() const {
    if (::access(directory_.path().c_str(), W_OK) != 0)
        return directory_.path();
    if (::access(file_.c_str(), W_OK) != 0 && errno != ENOENT)
        return file_;
    return {};
}

} // namespace platform
