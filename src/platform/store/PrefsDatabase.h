#pragma once
// One SQLite connection to the store's file: opens it in WAL mode (in the browser with its rollback
// journal in memory and a lock it keeps) with synchronous NORMAL and no automatic checkpoint, reads
// every value, and writes a batch of changes in one transaction. Where the file cannot be opened
// for writing it can still be read on its own. Keys only ever reach SQL as bound parameters.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PrefsDatabase {
public:
    using Values = std::map<std::string, int32_t, std::less<>>;
    /// A key's new value, or no value for a deleted key.
    using Changes = std::map<std::string, std::optional<int32_t>, std::less<>>;
    /// Called after each commit with the number of pages in the write-ahead log.
    using WalListener = std::function<void(int pages)>;

    struct Status {
        /// An SQLite primary result code; SQLITE_CORRUPT also for rows that are not ours.
        int code = 0;
        std::string message;
        bool ok() const { return code == 0; }
    };

    /// The write-ahead log is cut back to this size (about 256 pages) whenever it restarts.
    static constexpr int64_t logSizeLimit = 1 << 20;

    /// `vfs` names a registered SQLite VFS to reach the file through; empty for the default one
    /// (tests pass one that fails writes as a full disk does).
    explicit PrefsDatabase(std::filesystem::path file, std::string vfs = {})
        : file_(std::move(file)), vfs_(std::move(vfs)) {}
    ~PrefsDatabase() { close(); }
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    /// Opens the file for reading and writing, creating it and its table if missing. A file
    /// that can only be opened read-only fails with SQLITE_READONLY.
    Status open(WalListener walListener);
    /// Checks the file and reads every key and value into `values`.
    Status readAll(Values& values);
    /// Reads every value of a file that open() cannot open (a full disk, a read-only folder),
    /// through a connection of its own that is closed before returning.
    Status readWithoutOpening(Values& values);
    /// Writes `changes` in one transaction; on failure nothing of them is written.
    Status write(const Changes& changes);
    void close();
    /// Closes without the checkpoint that closing runs, so that the log and index beside a file
    /// that could not be read stay as they were (they go aside with it, or wait for a later run).
    void abandon();
    bool isOpen() const { return db_ != nullptr; }

private:
    Status connect(const std::string& name, int flags);
    Status exec(const char* sql);
    Status prepare(const char* sql, sqlite3_stmt** statement);
    Status failure(int code) const;
    Status writeChange(const std::string& key, std::optional<int32_t> value);
    static int walHook(void* self, sqlite3* db, const char* name, int pages);

    std::filesystem::path file_;
    std::string vfs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    WalListener walListener_;
};

} // namespace platform
