#pragma once
// An SQLite VFS for tests that lets only so many bytes be written, as a disk that fills up does.
// While it lives it is registered as "budget" and passes every call on to the default VFS; past
// the budget a write fails (SQLITE_FULL, as the default VFS reports a full disk) and so does
// growing the shared-memory index (SQLITE_IOERR_SHMSIZE). Every write spends, overwrites too (as
// on copy-on-write file systems), so a full disk here refuses checkpoints as well. Reads can be
// made to fail as a failing device's do, and the refused writes are counted.

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>

class BudgetVfs {
public:
    static constexpr const char* name = "budget";

    /// Registers the VFS with no limit; one may live at a time.
    BudgetVfs();
    /// Unregisters it; every connection through it must be closed by then.
    ~BudgetVfs();
    BudgetVfs(const BudgetVfs&) = delete;
    BudgetVfs& operator=(const BudgetVfs&) = delete;

    /// From now on only `bytes` more may be written (0: the disk is full); writes past them fail
    /// with `error` (SQLITE_IOERR_WRITE for a failing device).
    void limit(int64_t bytes, int error = SQLITE_FULL);
    /// Everything may be written again, as when room has been made on the disk.
    void unlimit();
    /// From now on every read fails with `error` (SQLITE_IOERR_READ for a failing device), or
    /// succeeds again for SQLITE_OK.
    void failReads(int error);
    /// Writes refused so far.
    int64_t refusedWrites();

private:
    struct File;

    /// Takes `bytes` from the budget: SQLITE_OK, or the error of a write past it (taking nothing).
    int spend(int64_t bytes);
    int readError();
    static int open(sqlite3_vfs* vfs, sqlite3_filename path, sqlite3_file* file, int flags,
                    int* outFlags);
    static sqlite3_vfs* base(sqlite3_vfs* vfs);

    sqlite3_vfs vfs_{};
    sqlite3_vfs* base_;
    std::mutex mutex_;
    /// Bytes that may still be written; none for no limit.
    std::optional<int64_t> left_;
    int error_ = SQLITE_FULL;
    int readError_ = SQLITE_OK;
    int64_t refused_ = 0;
};
