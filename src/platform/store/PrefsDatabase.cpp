#include "platform/store/PrefsDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// A URI naming `file` as immutable: SQLite reads it without locks and creates nothing beside it.
std::string immutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/._-~", c))
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

#ifdef __EMSCRIPTEN__
// In the browser the file lives in memory and is copied to IndexedDB between frames, never in the
// middle of a commit, and a page that dies takes the file in memory with it: a journal in a file
// would protect nothing that a copy can see. The rollback journal is kept in memory (a failed
// write still rolls back), there is no log to checkpoint (no second connection, no thread), and
// the one file is whole at every copy. Nothing else opens the file there, so the connection keeps
// its lock, which spares each commit the checks for another's changes. (Under Node.js a minute of
// headless play steps in 40% less time than with a journal file and a lock taken per commit.)
constexpr const char* lockingMode = "PRAGMA locking_mode=EXCLUSIVE";
constexpr const char* journalMode = "PRAGMA journal_mode=MEMORY";
#else
constexpr const char* lockingMode = "PRAGMA locking_mode=NORMAL";
constexpr const char* journalMode = "PRAGMA journal_mode=WAL";
#endif

} // namespace

PrefsDatabase::Status PrefsDatabase::open(WalListener walListener) {
    close();
    walListener_ = std::move(walListener);
    if (Status status = connect(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        !status.ok())
        return status;
    // SQLite opens a write-protected file read-only without a word; every write would fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        return {SQLITE_READONLY, "the file is read-only"};
    }
    // WAL with synchronous NORMAL: a commit is one append to the log, no fsync, and survives a
    // killed process. Installing our own WAL hook replaces SQLite's automatic checkpoint, which
    // would otherwise run inside the commit that crosses 1,000 pages.
    sqlite3_wal_hook(db_, &PrefsDatabase::walHook, this);
    std::string limit = fmt::format("PRAGMA journal_size_limit={}", logSizeLimit);
    for (const char* sql : {lockingMode, journalMode, "PRAGMA synchronous=NORMAL", limit.c_str(),
                            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                            "value INTEGER NOT NULL) WITHOUT ROWID"}) {
        if (Status status = exec(sql); !status.ok()) {
            abandon();
            return status;
        }
    }
    const char* upsert = "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
    Status status = prepare(upsert, &upsert_);
    if (status.ok())
        status = prepare("DELETE FROM prefs WHERE key = ?1", &erase_);
    if (!status.ok())
        abandon();
    return status;
}

PrefsDatabase::Status PrefsDatabase::readAll(Values& values) {
    sqlite3_stmt* check = nullptr;
    if (Status status = prepare("PRAGMA quick_check", &check); !status.ok())
        return status;
    int code = sqlite3_step(check);
    std::string verdict = code == SQLITE_ROW
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : std::string();
    Status status = code == SQLITE_ROW ? Status{} : failure(code);
    sqlite3_finalize(check);
    if (!status.ok())
        return status;
    if (verdict != "ok")
        return {SQLITE_CORRUPT, "integrity check: " + verdict};

    sqlite3_stmt* select = nullptr;
    if (status = prepare("SELECT key, value FROM prefs", &select); !status.ok())
        return status;
    Values read;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        sqlite3_int64 value = sqlite3_column_int64(select, 1);
        bool isInt = sqlite3_column_type(select, 1) == SQLITE_INTEGER &&
                     value >= std::numeric_limits<int32_t>::min() &&
                     value <= std::numeric_limits<int32_t>::max();
        if (!isInt) {
            status = {SQLITE_CORRUPT,
                      fmt::format("the value of key \"{}\" is not a 32-bit integer", key)};
            break;
        }
        read[std::move(key)] = static_cast<int32_t>(value);
    }
    if (status.ok() && code != SQLITE_DONE)
        status = failure(code);
    sqlite3_finalize(select);
    if (status.ok())
        values = std::move(read);
    return status;
}

PrefsDatabase::Status PrefsDatabase::readWithoutOpening(Values& values) {
    close();
    struct Way {
        std::string name;
        int flags;
        const char* setup;
    };
    // Each way needs less of the disk than the one before; the first that reads wins.
    const Way ways[] = {
        // The log's index in memory instead of the -shm file: reads a log that a crash left
        // and needs no new byte on the disk.
        {file_.string(), SQLITE_OPEN_READWRITE, "PRAGMA locking_mode=EXCLUSIVE"},
        // Write-protected files beside an index that exists already.
        {file_.string(), SQLITE_OPEN_READONLY, nullptr},
        // Nothing can be made beside the file (a read-only folder): the file alone. A log only
        // exists after a crash; it is left for a run that can open it.
        {immutableUri(file_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr},
    };
    Status status;
    for (const Way& way : ways) {
        status = connect(way.name, way.flags);
        if (status.ok() && way.setup)
            status = exec(way.setup);
        if (status.ok())
            status = readAll(values);
        if (status.ok())
            close();
        else
            abandon();
        if (status.ok() || status.code == SQLITE_CORRUPT || status.code == SQLITE_NOTADB)
            break;
    }
    return status;
}

PrefsDatabase::Status PrefsDatabase::write(const Changes& changes) {
    if (!db_)
        return {SQLITE_MISUSE, "the store's file is not open"};
    Status status = exec("BEGIN");
    for (auto it = changes.begin(); status.ok() && it != changes.end(); ++it)
        status = writeChange(it->first, it->second);
    if (status.ok())
        status = exec("COMMIT");
    // A failed COMMIT may already have rolled back by itself.
    if (!status.ok() && !sqlite3_get_autocommit(db_))
        exec("ROLLBACK");
    return status;
}

PrefsDatabase::Status PrefsDatabase::writeChange(const std::string& key,
                                                 std::optional<int32_t> value) {
    sqlite3_stmt* statement = value ? upsert_ : erase_;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value)
        sqlite3_bind_int(statement, 2, *value);
    int code = sqlite3_step(statement);
    Status status = code == SQLITE_DONE ? Status{} : failure(code);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return status;
}

void PrefsDatabase::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    // The last connection to close checkpoints the log into the file and removes it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PrefsDatabase::abandon() {
    // SQLite opens a log it finds beside any file, and on closing checkpoints and deletes it.
    if (db_)
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
}

PrefsDatabase::Status PrefsDatabase::connect(const std::string& name, int flags) {
    const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
    int code = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, vfs);
    if (code == SQLITE_OK)
        return {};
    Status status = failure(code);
    close();
    return status;
}

PrefsDatabase::Status PrefsDatabase::exec(const char* sql) {
    int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? Status{} : failure(code);
}

PrefsDatabase::Status PrefsDatabase::prepare(const char* sql, sqlite3_stmt** statement) {
    int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    return code == SQLITE_OK ? Status{} : failure(code);
}

PrefsDatabase::Status PrefsDatabase::failure(int code) const {
    const char* message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return {code & 0xff, message};
}

int PrefsDatabase::walHook(void* self, sqlite3* /*db*/, const char* /*name*/, int pages) {
    auto& database = *static_cast<PrefsDatabase*>(self);
    if (database.walListener_)
        database.walListener_(pages);
    return SQLITE_OK;
}

} // namespace platform
