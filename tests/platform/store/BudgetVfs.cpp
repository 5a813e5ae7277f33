/*
 * Wraps SQLite's default VFS so that writes, index growth and reads can be refused on demand while
 * other calls pass straight through. Opening a file fills in a wrapper that is followed, in the
 * same allocation, by the default VFS's handle. SQLite calls the wrapper's methods, which ask the
 * owner for a refusal where one can apply and then call the same method of the handle behind. The
 * budget, the error codes and the count belong to the VFS object, so all its files share them,
 * under one mutex because several threads may use it.
 */
#include "BudgetVfs.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

// The file handle SQLite allocates for this VFS: ours, then the default VFS's own right after.
struct BudgetVfs::File {
    // Has to stay the first member: SQLite knows the file by this address, and of() casts it back
    // to the wrapper.
    sqlite3_file base;
    BudgetVfs* owner;
    /// The name the file was opened under (null for temporary files); SQLite keeps it alive.
    const char* path;

    // The first byte past the wrapper, where the default VFS's handle lies. It exists only because
    // the constructor asks SQLite for room for both, so a File made in any other way has nothing
    // there.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    static File& of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* real(sqlite3_file* file) { return of(file).real(); }

    static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        // Asked before the real read, so a refused read leaves `out` untouched.
        if (int error = of(f).owner->readError(); error != SQLITE_OK)
            return error;
        return real(f)->pMethods->xRead(real(f), out, amount, offset);
    }
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        // The whole amount is charged before anything is written, so a refused write leaves no
        // partial data behind.
        if (int error = of(f).owner->spend(amount); error != SQLITE_OK)
            return error;
        return real(f)->pMethods->xWrite(real(f), data, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return real(f)->pMethods->xTruncate(real(f), size);
    }
    static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) {
        return real(f)->pMethods->xUnlock(real(f), level);
    }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    }
    // The default VFS keeps the index in "<file>-shm" and writes into each page it adds to it.
    static int shmMap(sqlite3_file* f, int region, int regionSize, int extend,
                      void volatile** out) {
        // Without `extend` SQLite only asks for a page that is already there, which costs nothing.
        if (extend && of(f).path) {
            std::error_code missing;
            auto size = std::filesystem::file_size(std::string(of(f).path) + "-shm", missing);
            // Only growth is charged. With 32768-byte regions, region 0 of a file not yet made
            // needs 32768 bytes, and region 1 of a file of 32768 needs 65536 - 32768 = 32768; a
            // region already in the file gives 0 or less and is free. The product is taken in 64
            // bits so that it cannot overflow an int.
            int64_t needed = int64_t{region + 1} * regionSize - (missing ? 0 : int64_t(size));
            if (needed > 0 && of(f).owner->spend(needed) != SQLITE_OK)
                return SQLITE_IOERR_SHMSIZE;
        }
        return real(f)->pMethods->xShmMap(real(f), region, regionSize, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int count, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, count, flags);
    }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
    }
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return real(f)->pMethods->xFetch(real(f), offset, amount, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return real(f)->pMethods->xUnfetch(real(f), offset, page);
    }

    // Version 3 promises SQLite the shared-memory methods (from version 2) and fetch and unfetch
    // (from version 3), so those slots have to be filled.
    static constexpr sqlite3_io_methods methods = {
        .iVersion = 3,
        .xClose = &close,
        .xRead = &read,
        .xWrite = &write,
        .xTruncate = &truncate,
        .xSync = &sync,
        .xFileSize = &fileSize,
        .xLock = &lock,
        .xUnlock = &unlock,
        .xCheckReservedLock = &checkReservedLock,
        .xFileControl = &fileControl,
        .xSectorSize = &sectorSize,
        .xDeviceCharacteristics = &deviceCharacteristics,
        .xShmMap = &shmMap,
        .xShmLock = &shmLock,
        .xShmBarrier = &shmBarrier,
        .xShmUnmap = &shmUnmap,
        .xFetch = &fetch,
        .xUnfetch = &unfetch,
    };
};

BudgetVfs::BudgetVfs() : base_(sqlite3_vfs_find(nullptr)) {
    // xCurrentTimeInt64, forwarded below, exists only from version 2 on.
    if (base_->iVersion < 2)
        throw std::runtime_error("the default SQLite VFS is older than version 2");
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each file: the wrapper and, behind it, the handle that
    // real() returns.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.mxPathname = base_->mxPathname;
    vfs_.zName = name;
    // The callbacks are plain functions and find their object through this pointer, so the object
    // has to stay at its address while registered.
    vfs_.pAppData = this;
    vfs_.xOpen = &BudgetVfs::open;
    // This lambda and those after it capture nothing, which lets them become plain function
    // pointers. They hand on base(v) instead of v, since the default VFS expects its own
    // structure.
    vfs_.xDelete = [](sqlite3_vfs* v, const char* path, int syncDir) {
        return base(v)->xDelete(base(v), path, syncDir);
    };
    vfs_.xAccess = [](sqlite3_vfs* v, const char* path, int flags, int* out) {
        return base(v)->xAccess(base(v), path, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* path, int size, char* out) {
        return base(v)->xFullPathname(base(v), path, size, out);
    };
    vfs_.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
        return base(v)->xRandomness(base(v), size, out);
    };
    vfs_.xSleep = [](sqlite3_vfs* v, int microseconds) {
        return base(v)->xSleep(base(v), microseconds);
    };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) {
        return base(v)->xCurrentTime(base(v), out);
    };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int size, char* out) {
        return base(v)->xGetLastError(base(v), size, out);
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
        return base(v)->xCurrentTimeInt64(base(v), out);
    };
    // The 0 keeps the default VFS the default; only connections that ask for "budget" come through
    // here.
    if (sqlite3_vfs_register(&vfs_, 0) != SQLITE_OK)
        throw std::runtime_error("cannot register the SQLite VFS \"budget\"");
}

BudgetVfs::~BudgetVfs() {
    // SQLite holds a pointer to vfs_, which must be withdrawn before the memory goes.
    sqlite3_vfs_unregister(&vfs_);
}

void BudgetVfs::limit(int64_t bytes, int error) {
    std::lock_guard lock(mutex_);
    // Replaces what was left instead of adding to it. The count of refusals goes on.
    left_ = bytes;
    error_ = error;
}

void BudgetVfs::unlimit() {
    std::lock_guard lock(mutex_);
    left_.reset();
}

void BudgetVfs::failReads(int error) {
    std::lock_guard lock(mutex_);
    readError_ = error;
}

int BudgetVfs::readError() {
    std::lock_guard lock(mutex_);
    return readError_;
}

int64_t BudgetVfs::refusedWrites() {
    std::lock_guard lock(mutex_);
    return refused_;
}

int BudgetVfs::spend(int64_t bytes) {
    // One lock covers the comparison and the subtraction, so two threads cannot spend the same
    // bytes. With 4096 left, a request for 32768 is refused and a later one for 4096 still passes,
    // leaving 0.
    std::lock_guard lock(mutex_);
    if (!left_)
        return SQLITE_OK;
    if (*left_ < bytes) {
        ++refused_;
        return error_;
    }
    *left_ -= bytes;
    return SQLITE_OK;
}

int BudgetVfs::open(sqlite3_vfs* vfs, sqlite3_filename path, sqlite3_file* file, int flags,
                    int* outFlags) {
    File& wrapper = File::of(file);
    // The memory comes from SQLite and no constructor has run on it, so the wrapper's fields are
    // assigned here one by one.
    wrapper.owner = static_cast<BudgetVfs*>(vfs->pAppData);
    wrapper.path = path;
    int code = base(vfs)->xOpen(base(vfs), path, wrapper.real(), flags, outFlags);
    // SQLite closes the file whenever methods are set, even after a failed open.
    wrapper.base.pMethods = wrapper.real()->pMethods ? &File::methods : nullptr;
    return code;
}

sqlite3_vfs* BudgetVfs::base(sqlite3_vfs* vfs) {
    return static_cast<BudgetVfs*>(vfs->pAppData)->base_;
}
