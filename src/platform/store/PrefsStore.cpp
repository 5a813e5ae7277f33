#include "platform/store/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/WalCheckpointer.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <system_error>

namespace platform {

namespace {

// Pages in the write-ahead log (4 KiB each, about one per commit) at which a checkpoint is asked.
constexpr int checkpointPages = 256;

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

PrefsStore::PrefsStore(const DataDirectory& directory, Log& log)
    : directory_(directory), log_(log), file_(directory.file("prefs.db")), database_(file_) {}

PrefsStore::~PrefsStore() {
    commit();
    checkpointer_.reset();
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
    if (pending_.empty())
        return;
    if (state_ == State::Disconnected && !connect())
        return;
    PrefsDatabase::Status status = database_.write(pending_);
    // Busy: the checkpoint thread holds a lock for a moment. Waiting would stall the frame;
    // the next frame writes these changes with its own.
    if (status.code == SQLITE_BUSY)
        return;
    if (!status.ok()) {
        reportWriteFailure(status.message);
        // A connection that opened read-only stays so; the next commit opens a new one.
        if (status.code == SQLITE_READONLY || status.code == SQLITE_CANTOPEN) {
            database_.close();
            state_ = State::Disconnected;
        }
        return;
    }
    pending_.clear();
    ++commits_;
    if (writeFailing_)
        log_.info(fmt::format("prefs: {} is written again", file_.string()));
    writeFailing_ = false;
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
    database_.close();
    if (isUnreadable(status)) {
        moveAside(status.message);
        return;
    }
    // Locked, an I/O error, no room to open: the file may be fine, so it is left alone, and
    // writing this run's values into it could overwrite progress that was never read.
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
    // The log and index belong to the moved file; next to a fresh file they would be wrong.
    for (std::string_view suffix : {"-wal", "-shm"}) {
        if (std::filesystem::exists(withSuffix(file_, suffix)))
            std::filesystem::rename(withSuffix(file_, suffix), withSuffix(aside, suffix), error);
    }
    log_.warning(fmt::format("prefs: {} could not be read ({}); moved it to {} and started a "
                             "fresh store",
                             file_.string(), reason, aside.string()));
    writeAllOnConnect_ = true;
    connect();
}

bool PrefsStore::connect() {
    PrefsDatabase::Status status = openConnection();
    if (!status.ok()) {
        reportWriteFailure(status.message);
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
    if (!checkpointer_)
        checkpointer_ = std::make_unique<WalCheckpointer>(file_);
    return database_.open([this](int pages) { walGrew(pages); });
}

void PrefsStore::walGrew(int pages) {
    // The log starts again from page 1 once a checkpoint has copied all of it. Asking again only
    // after another stretch of growth leaves the frame thread room to restart the log.
    if (pages < checkpointAskedAt_)
        checkpointAskedAt_ = 0;
    if (pages < checkpointAskedAt_ + checkpointPages)
        return;
    checkpointAskedAt_ = pages;
    checkpointer_->request();
}

void PrefsStore::reportWriteFailure(const std::string& reason) {
    if (writeFailing_)
        return;
    writeFailing_ = true;
    log_.warning(fmt::format("prefs: cannot write {} ({}); the game goes on with the values in "
                             "memory and tries again every frame",
                             file_.string(), reason));
}

void PrefsStore::reportCheckpointFailure() {
    if (!checkpointer_)
        return;
    std::string failure = checkpointer_->takeFailure();
    if (!failure.empty())
        log_.warning("prefs: " + failure);
}

} // namespace platform
