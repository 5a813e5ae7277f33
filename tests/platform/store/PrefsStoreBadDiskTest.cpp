/*
 * Runs a preferences store on disks that are full, failing, read-only or locked, and checks that
 * play goes on with the values in memory and that the files are neither lost nor moved aside. A
 * test usually prepares a folder, opens a store, often through the budget VFS, sets values and
 * commits once per frame, then looks at the counters and the log's messages. Once the trouble is
 * over it waits for a commit to get through. Several tests end by opening the folder again through
 * the default VFS with a fresh log, which shows what really reached the file.
 */
#include "BudgetVfs.h"
#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PrefsDatabase.h"
#include "platform/store/PrefsStore.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>

using namespace platform;

namespace {

using Values = std::map<std::string, int32_t>;

// Tests overwrite MONEY and leave LEVEL alone, so a file that was replaced instead of updated
// would show by its missing LEVEL.
const Values saved = {{"MONEY", 1500}, {"LEVEL", 12}};

// Stores `values` and closes the store, which leaves the file alone in the folder.
void saveCleanly(const std::filesystem::path& folder, const Values& values) {
    // Nothing is committed here: the values are written as the store closes. It is declared last
    // and so destroyed first, while the directory and the log it was given still exist.
    DataDirectory data(folder);
    Log log;
    log.setEcho(false);
    PrefsStore store(data, log);
    for (const auto& [key, value] : values)
        store.set(key, value);
}

// Leaves in `folder` what a killed process leaves: the file, a log holding `values`, and the log's
// index when `withIndex` (else whoever opens the file next builds it again).
void leaveLogOfACrash(const std::filesystem::path& folder, const Values& values,
                      bool withIndex = false) {
    // The store runs in a folder of its own and its files are copied while it is still open.
    // Closing it first would let SQLite fold the log into the database and delete it, and there
    // would be no crash to imitate.
    TempDirectory running;
    DataDirectory data(running.path());
    Log log;
    log.setEcho(false);
    PrefsStore store(data, log);
    for (const auto& [key, value] : values)
        store.set(key, value);
    store.commit();
    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
        // copy_file throws when the source is missing, so a test cannot go on with less than it
        // asked for.
        if (withIndex || !std::string_view(name).ends_with("-shm"))
            std::filesystem::copy_file(running.path() / name, folder / name);
    }
}

const struct StoreImage {
    const char* name;
    // Fills a folder that has to exist already.
    std::function<void(const std::filesystem::path& folder)> make;
    Values values;
} images[] = {
    {"a store closed cleanly", [](const auto& folder) { saveCleanly(folder, saved); }, saved},
    {"a store whose log a crash left", [](const auto& folder) { leaveLogOfACrash(folder, saved); },
     saved},
};

void expectValues(PrefsStore& store, const Values& values) {
    for (const auto& [key, value] : values) {
        // Asked separately, so that a missing key is told apart from a wrong value.
        EXPECT_TRUE(store.has(key)) << key;
        EXPECT_EQ(store.get(key), value) << key;
    }
}

// Polls `condition` every `pause` for up to ten seconds.
bool eventually(const std::function<bool()>& condition,
                std::chrono::microseconds pause = std::chrono::milliseconds(5)) {
    // A steady clock, so that a change of the system time cannot shorten or stretch the wait. The
    // condition is tried at least once, and the deadline is looked at only between tries.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

// Commits a frame each millisecond until the pending changes are written; a try after failures
// waits up to 64 frames, and a lock may be held for a moment.
bool commitUntilWritten(PrefsStore& store) {
    // The count rises only for a commit that was written, so growth past this value is the sign
    // awaited, however many tries it takes. Even a wait of 64 frames is short against ten seconds
    // at one frame a millisecond.
    uint64_t before = store.commitCount();
    return eventually(
        [&] {
            store.commit();
            return store.commitCount() > before;
        },
        std::chrono::milliseconds(1));
}

// Being sorted sets, two results can be compared with == or passed to std::includes.
std::set<std::string> fileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A log that is not there counts as empty, not as an error.
uintmax_t logSize(const PrefsStore& store) {
    std::error_code missing;
    uintmax_t size = std::filesystem::file_size(store.file().string() + "-wal", missing);
    return missing ? 0 : size;
}

// Runs `body` as a user whom a folder of mode 0555 refuses: this one, or for root, who writes
// anywhere, a child process that gives root up.
void runWhereReadOnlyFoldersHold(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    // Giving up root cannot be undone, so it is done in a child and the test process keeps its
    // rights.
    runInChild([&] {
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ADD_FAILURE() << "running as root, and root cannot be given up to test a read-only "
                             "folder";
            return;
        }
        body();
    });
}

} // namespace

class PrefsStoreBadDiskTest : public ::testing::Test {
protected:
    PrefsStoreBadDiskTest() { log.setEcho(false); }

    // The members are destroyed in reverse order, so the VFS goes last. Stores are locals of the
    // tests and are closed before any member goes, as the VFS requires of its connections. The
    // directory stands before `data`, which is built from its path.
    BudgetVfs disk;
    TempDirectory dir;
    DataDirectory data{dir.path()};
    Log log;
};

TEST_F(PrefsStoreBadDiskTest, AFullDiskMidSessionIsReportedOnceAndCommitsResumeWithRoom) {
    const struct {
        const char* name;
        int error;
    } cases[] = {{"no space left", SQLITE_FULL}, {"a failing device", SQLITE_IOERR_WRITE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the folder itself too, so each case starts from nothing and the folder has to be
        // made again for the store.
        std::filesystem::remove_all(dir.path());
        log.clear();
        {
            PrefsStore store(data, log, BudgetVfs::name);
            store.set("MONEY", 100);
            store.set("LEVEL", 3);
            store.commit();
            // A first commit gets through before the limit, so the failures below meet a store
            // that is already in use.
            ASSERT_EQ(store.commitCount(), 1u);

            disk.limit(0, c.error);
            // Every frame changes two values, so there is always something to write. After frame
            // 50 the memory holds MONEY 100 + 50 = 150, while the count of commits is still 1.
            for (int frame = 1; frame <= 50; ++frame) {
                store.set("FRAME", frame);
                store.set("MONEY", 100 + frame);
                store.commit();
                // Time for the checkpoint that a failed write asks for to fail as well.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_EQ(store.commitCount(), 1u);
            EXPECT_EQ(store.get("MONEY"), 150);
            EXPECT_EQ(store.get("FRAME"), 50);

            disk.unlimit();
            EXPECT_TRUE(commitUntilWritten(store));
            // The checkpoint that failed meanwhile is tried again by itself, and runs.
            EXPECT_TRUE(eventually([&] { return store.checkpointCount() > 0; }));
            store.commit();
            std::vector<std::string> warnings = messages(log, Log::Level::Warning);
            // Fifty failing frames give one warning, and the return to writing gives one message
            // of its own.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("cannot write " + store.file().string()), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find("values in memory"), std::string::npos) << warnings[0];
            EXPECT_EQ(messages(log, Log::Level::Info).size(), 1u) << "written again";
        }
        Log reopened;
        reopened.setEcho(false);
        // Opened through the default VFS: LEVEL comes from the first commit, the other two from
        // the one after room was made. An empty log means that nothing needed repair or mention.
        PrefsStore store(data, reopened);
        expectValues(store, {{"MONEY", 150}, {"LEVEL", 3}, {"FRAME", 50}});
        EXPECT_TRUE(reopened.entries().empty());
    }
}

TEST_F(PrefsStoreBadDiskTest, AStoreOpensAndIsReadWithAFewKilobytesFree) {
    for (const StoreImage& image : images) {
        SCOPED_TRACE(image.name);
        std::filesystem::remove_all(dir.path());
        // remove_all took the folder as well, and one of the makers copies into a folder that must
        // exist.
        std::filesystem::create_directories(dir.path());
        image.make(dir.path());
        std::set<std::string> before = fileNames(dir.path());
        log.clear();
        {
            // Less than the log's index needs (32 KiB) to be made.
            disk.limit(4096);
            // The limit is already in force here, so it is the opening itself that meets the full
            // disk, and the values have to be readable all the same.
            PrefsStore store(data, log, BudgetVfs::name);
            expectValues(store, image.values);
            std::vector<std::string> warnings = messages(log, Log::Level::Warning);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("cannot write " + store.file().string()), std::string::npos)
                << warnings[0];
            EXPECT_TRUE(messages(log, Log::Level::Error).empty());
            // Nothing is moved aside (an empty index file may be left beside the file).
            std::set<std::string> after = fileNames(dir.path());
            // The names from before have to be among those after; extra ones are allowed.
            EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
            EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const std::string& name) {
                return name.starts_with("prefs.db.corrupt");
            }));

            store.set("MONEY", 7);
            store.commit();
            // The disk is still short, so the change stays in memory until the limit is lifted.
            EXPECT_EQ(store.commitCount(), 0u);
            disk.unlimit();
            EXPECT_TRUE(commitUntilWritten(store));
        }
        Log reopened;
        reopened.setEcho(false);
        PrefsStore store(data, reopened);
        // The image's values with the one change: LEVEL still has to be there beside the new
        // MONEY.
        Values expected = image.values;
        expected["MONEY"] = 7;
        expectValues(store, expected);
        EXPECT_TRUE(reopened.entries().empty());
    }
}

TEST_F(PrefsStoreBadDiskTest, AStoreInAReadOnlyFolderIsReadAndSaysProgressWillNotBeSaved) {
    std::vector<StoreImage> cases(std::begin(images), std::end(images));
    // Here the index is at hand, unlike in the crash image above, and neither it nor the other
    // files may be written.
    cases.push_back({"a crash's log and index, all read-only",
                     [](const auto& folder) {
                         leaveLogOfACrash(folder, saved, true);
                         for (const auto& entry : std::filesystem::directory_iterator(folder))
                             ::chmod(entry.path().c_str(), 0444);
                     },
                     saved});
    // An empty folder: the store has to open with no values and without making a file.
    cases.push_back({"no store yet", [](const auto&) {}, {}});
    for (const StoreImage& image : cases) {
        SCOPED_TRACE(image.name);
        runWhereReadOnlyFoldersHold([&] {
            // Made inside the body, so that it belongs to the user the body runs as. The fixture's
            // folder would belong to root when a child has given root up, and the chmod below
            // would be refused.
            TempDirectory own;
            image.make(own.path());
            std::set<std::string> before = fileNames(own.path());
            // Write permission goes only once the image is in place.
            ASSERT_EQ(::chmod(own.path().c_str(), 0555), 0);
            {
                DataDirectory ownData(own.path());
                Log ownLog;
                ownLog.setEcho(false);
                PrefsStore store(ownData, ownLog);
                expectValues(store, image.values);
                store.set("MONEY", 9);
                // Several frames, to show that the warning is not repeated with each commit.
                for (int frame = 0; frame < 3; ++frame)
                    store.commit();
                EXPECT_EQ(store.get("MONEY"), 9);
                EXPECT_EQ(store.commitCount(), 0u);

                std::vector<std::string> warnings = messages(ownLog, Log::Level::Warning);
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_NE(warnings[0].find("progress will not be saved: " + own.path().string() +
                                           " is read-only"),
                          std::string::npos)
                    << warnings[0];
                EXPECT_TRUE(messages(ownLog, Log::Level::Error).empty());
            }
            // Checked after the store has closed but while the folder is still read-only, so
            // closing is covered too. The mode is then put back so that the temporary folder can
            // be emptied and removed.
            EXPECT_EQ(fileNames(own.path()), before) << "nothing is moved aside or made";
            ::chmod(own.path().c_str(), 0755);
        });
    }
}

TEST_F(PrefsStoreBadDiskTest, TheLogStaysBoundedOverManyCommits) {
    PrefsStore store(data, log);
    int frame = 0;
    auto commitFrame = [&] {
        ++frame;
        // The value differs in each frame, so no commit is without something to write.
        store.set("PICTUREPROGRESS", frame);
        store.set(frame % 2 ? "ODD" : "EVEN", frame);
        store.commit();
    };
    // Each stretch of commits as fast as they go makes 12 MiB of log without checkpoints, 48 MiB
    // in all. After each, frames go on at a slower pace until the log is back within its limit:
    // a busy machine may hold up the checkpoint thread, so it is waited for, not timed (the
    // store bench measures how long the log gets while commits go on).
    for (int stretch = 1; stretch <= 4; ++stretch) {
        // About one 4 KiB page goes to the log per commit: 3000 x 4 KiB is close to 12 MiB.
        for (int i = 0; i < 3000; ++i)
            commitFrame();
        EXPECT_TRUE(eventually(
            [&] {
                // Commits have to go on while waiting: SQLite starts the log over only when a
                // write follows a finished checkpoint, so a store left idle would keep its long
                // log.
                commitFrame();
                return logSize(store) <= uintmax_t{PrefsDatabase::logSizeLimit};
            },
            std::chrono::milliseconds(1)))
            << "stretch " << stretch << ": the log is " << logSize(store) << " bytes";
    }
    // At least one for each stretch, since each has to bring the log back within its limit.
    EXPECT_GE(store.checkpointCount(), 4u);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PrefsStoreBadDiskTest, WhileWritesFailTheStoreTriesLessAndLessOften) {
    PrefsStore store(data, log, BudgetVfs::name);
    store.set("MONEY", 1);
    store.commit();
    // Set after a commit that succeeded, so the refusals counted below come from an open store and
    // not from its opening.
    disk.limit(0);
    // Ten seconds of frames: a try on every frame or every other would be refused hundreds of
    // times; waits that double up to 64 frames leave about fifteen tries.
    constexpr int frames = 600;
    for (int frame = 1; frame <= frames; ++frame) {
        store.set("FRAME", frame);
        store.commit();
    }
    // Waits of 1, 2, 4 and so on up to 64 frames use up 127 frames in seven tries, and the
    // remaining 473 hold about seven more. The bounds are wide because refused writes are counted,
    // not tries, and one try may lead to more than one of them.
    EXPECT_GE(disk.refusedWrites(), 5);
    EXPECT_LE(disk.refusedWrites(), 60);
    disk.unlimit();
    EXPECT_TRUE(commitUntilWritten(store));
}

TEST_F(PrefsStoreBadDiskTest, AStoreThatCannotBeReadForAnIOErrorIsLeftInPlaceAndPlayGoesOn) {
    // Written through the default VFS, so the file is sound and only reading it fails afterwards.
    saveCleanly(dir.path(), saved);
    std::set<std::string> before = fileNames(dir.path());
    uintmax_t size = std::filesystem::file_size(dir.path() / "prefs.db");
    {
        disk.failReads(SQLITE_IOERR_READ);
        PrefsStore store(data, log, BudgetVfs::name);
        // Nothing could be loaded, so the store starts empty although the file holds MONEY.
        EXPECT_FALSE(store.has("MONEY"));
        std::vector<std::string> errors = messages(log, Log::Level::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(store.file().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("left as it is"), std::string::npos) << errors[0];
        store.set("MONEY", 7);
        for (int frame = 0; frame < 3; ++frame)
            store.commit();
        EXPECT_EQ(store.get("MONEY"), 7) << "this run's values are kept in memory";
        // Reads work again before the store closes, so closing gets its chance to write over the
        // file and must not take it.
        disk.failReads(SQLITE_OK);
    }
    EXPECT_EQ(fileNames(dir.path()), before) << "nothing is moved aside";
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "prefs.db"), size);
    Log reopened;
    reopened.setEcho(false);
    PrefsStore store(data, reopened);
    // The file still has MONEY 1500; the 7 of the failed run never reached it.
    expectValues(store, saved);
    EXPECT_TRUE(reopened.entries().empty());
}

TEST_F(PrefsStoreBadDiskTest, WritingNowSkipsTheBackOffAndWaitsOutAMomentsLock) {
    PrefsStore store(data, log, BudgetVfs::name);
    store.set("MONEY", 1);
    store.commit();
    disk.limit(0);
    // Enough failing frames for the growing wait to outlast the single commit made after room is
    // back.
    for (int frame = 1; frame <= 30; ++frame) {
        store.set("MONEY", frame);
        store.commit();
    }
    disk.unlimit();
    uint64_t before = store.commitCount();
    store.commit();
    EXPECT_EQ(store.commitCount(), before) << "a frame's commit waits out the back-off";
    // Tries at once, whatever is left of the wait.
    store.commitNow();
    EXPECT_EQ(store.commitCount(), before + 1);

    // Another connection holds the write lock for 10 ms.
    sqlite3* other = nullptr;
    // A plain connection to the same file through the default VFS, as another process might have.
    ASSERT_EQ(sqlite3_open(store.file().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now, not at the first write, so the lock is surely held when
    // the store tries.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The release needs a thread of its own, because commitNow() keeps this one waiting meanwhile.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    store.set("MONEY", 99);
    store.commitNow();
    // The thread still uses the connection, so it has to end before the connection is closed.
    release.join();
    sqlite3_close(other);
    // One for the commit after the back-off and one for this write, which waited instead of giving
    // up.
    EXPECT_EQ(store.commitCount(), before + 2);
}

TEST_F(PrefsStoreBadDiskTest, AStoreLockedByAnotherConnectionIsReadLeftInPlaceAndWrittenLater) {
    saveCleanly(dir.path(), saved);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &other), SQLITE_OK);
    // Exclusive locking mode shuts out readers as well as writers, yet the store below still has
    // to show the saved values.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        PrefsStore store(data, log);
        expectValues(store, saved);
        store.set("MONEY", 7);
        store.commit();
        EXPECT_EQ(store.commitCount(), 0u);
        std::set<std::string> names = fileNames(dir.path());
        EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& name) {
            return name.starts_with("prefs.db.corrupt");
        })) << "nothing is moved aside";
        // In exclusive locking mode the lock outlasts the transaction, so the rollback alone would
        // not free the file; closing the connection does.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_TRUE(commitUntilWritten(store));
    }
    Log reopened;
    reopened.setEcho(false);
    PrefsStore store(data, reopened);
    // The new MONEY is there and LEVEL is still the saved 12, so the late write went into the old
    // file and not into a new one.
    expectValues(store, {{"MONEY", 7}, {"LEVEL", 12}});
}
