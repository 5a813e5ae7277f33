/*
 * Checks the preference store against a real SQLite file. Most tests write through one Engine, let
 * it go out of scope so that quitting commits, then read through a second Engine on the same
 * folder. In between, a test may kill the writing process, overwrite bytes of the file, edit a row
 * over its own SQLite connection or make writes fail. Where a file is unusable the tests expect
 * one warning, the old file kept under a new name and an empty store that works.
 */
#include "platform/store/PrefsStore.h"
#include "StoreTestSupport.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <thread>

using namespace platform;

namespace {

// Length of one step in seconds. A step is also when changed values are committed, so the tests
// count commits in steps.
constexpr float frame = 1.0f / 60.0f;

// A file that is missing or cannot be opened reads as an empty string, because the stream iterator
// is at its end from the start.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes,
                std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(file, std::ios::binary | std::ios::out | mode);
    out << bytes;
}

// The generator's output for a given seed is fixed by the C++ standard, so each run spoils a file
// with the same bytes. The cast keeps the low eight bits of each number.
std::string randomBytes(size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

} // namespace

class PrefsStoreTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with an empty
    // folder that is removed afterwards.
    TempDirectory dir;
    std::filesystem::path file() const { return dir.path() / "prefs.db"; }
};

TEST_F(PrefsStoreTest, ValuesSurviveARestart) {
    // Quotes, a semicolon and a comment mark would break a statement with the key pasted into it,
    // so this key only survives if it is handled as data.
    const std::string awkwardKey = "it's \"odd\"; DROP TABLE prefs; --";
    {
        Engine engine(quietOptionsIn(dir.path()));
        PrefsStore& prefs = engine.prefs();
        prefs.set("MONEY", 1500);
        prefs.set("LOW", std::numeric_limits<int32_t>::min());
        prefs.set("HIGH", std::numeric_limits<int32_t>::max());
        prefs.set("GONE", 3);
        // Commits GONE to the file first, so the deletion below has to remove a stored row and not
        // just a pending write.
        engine.step(frame);
        prefs.deleteKey("GONE");
        prefs.set(awkwardKey, -7);
        // No frame after these: quitting commits them.
    }
    Engine engine(quietOptionsIn(dir.path()));
    PrefsStore& prefs = engine.prefs();
    EXPECT_EQ(prefs.get("MONEY"), 1500);
    EXPECT_EQ(prefs.get("LOW"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs.get("HIGH"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(prefs.get(awkwardKey), -7);
    EXPECT_FALSE(prefs.has("GONE"));
    EXPECT_EQ(prefs.get("GONE"), 0);
    EXPECT_EQ(prefs.get("GONE", 42), 42);
    EXPECT_TRUE(engine.log().entries().empty());
}

TEST_F(PrefsStoreTest, AFrameCommitsOnceAndOnlyWhenSomethingChanged) {
    Engine engine(quietOptionsIn(dir.path()));
    PrefsStore& prefs = engine.prefs();
    struct Case {
        const char* frame;
        std::function<void()> writes;
        uint64_t commits;
    };
    // The cases share one store and depend on their order: the third writes the 60 that the first
    // one left, so nothing changes, and the fourth deletes that same key.
    const Case cases[] = {
        {"60 writes of one key",
         [&] {
             for (int i = 1; i <= 60; ++i)
                 prefs.set("PICTUREPROGRESS", i);
         },
         1},
        {"no writes", [] {}, 0},
        {"the stored value again", [&] { prefs.set("PICTUREPROGRESS", 60); }, 0},
        {"several keys",
         [&] {
             prefs.set("A", 1);
             prefs.set("B", 2);
             prefs.deleteKey("PICTUREPROGRESS");
         },
         1},
        {"deleting a missing key", [&] { prefs.deleteKey("NEVER"); }, 0},
    };
    for (const Case& c : cases) {
        // The counter runs on across the cases, so each one is judged by the difference.
        uint64_t before = prefs.commitCount();
        c.writes();
        engine.step(frame);
        EXPECT_EQ(prefs.commitCount() - before, c.commits) << c.frame;
    }
}

TEST_F(PrefsStoreTest, AProcessKilledAfterAFramesCommitKeepsThatFrame) {
    // Enough frames for several checkpoints to have run in the child.
    constexpr int frames = 1500;
    // The child reports each committed frame through this pipe. The parent closes its copy of the
    // write end after the fork; otherwise its read would block forever if the child died early,
    // instead of returning 0.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The fork comes before either process opens an Engine, because a SQLite connection must not
    // be carried across a fork.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        Engine engine(quietOptionsIn(dir.path()));
        for (int f = 1; f <= frames; ++f) {
            engine.prefs().set("FRAME", f);
            // With 1500 frames the last even frame is 1500 and the last odd one is 1499, which
            // gives the values expected at the end.
            engine.prefs().set(f % 2 ? "ODD" : "EVEN", f);
            // The step commits before the frame number goes into the pipe, so a number the parent
            // has read stands for a frame already in the file.
            engine.step(frame);
            if (::write(ready[1], &f, sizeof f) != sizeof f)
                ::_exit(1);
        }
        // Changed but never committed: the kill must not find these on disk.
        engine.prefs().set("FRAME", frames + 1);
        // The child then sleeps with these values pending. SIGKILL runs no destructors, so the
        // commit that quitting would make does not happen.
        engine.prefs().set("UNCOMMITTED", 1);
        ::pause();
        ::_exit(1);
    }
    ::close(ready[1]);
    int last = 0;
    // Stops at frame 1500, or earlier when the pipe closes because the child ended, which the
    // check of last below then reports.
    while (last < frames && ::read(ready[0], &last, sizeof last) == sizeof last) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone also means its file locks are released before the parent
    // opens the store.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    // Tells death by the signal apart from the child's own _exit(1) after a failed write.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(last, frames);

    Engine engine(quietOptionsIn(dir.path()));
    EXPECT_EQ(engine.prefs().get("FRAME"), frames);
    EXPECT_EQ(engine.prefs().get("EVEN"), frames);
    EXPECT_EQ(engine.prefs().get("ODD"), frames - 1);
    EXPECT_FALSE(engine.prefs().has("UNCOMMITTED"));
    EXPECT_TRUE(engine.log().entries().empty());
}

TEST_F(PrefsStoreTest, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"random bytes",
         [&] {
             writeBytes(file(), randomBytes(10000, 7));
         }},
        {"a store whose pages are overwritten",
         [&] {
             {
                 Engine engine(quietOptionsIn(dir.path()));
                 // Enough rows to push the file past two 4096-byte pages, so there are pages
                 // behind the first one to overwrite.
                 for (int i = 0; i < 500; ++i)
                     engine.prefs().set("KEY" + std::to_string(i), i);
             }
             std::string bytes = readBytes(file());
             ASSERT_GT(bytes.size(), 8192u);
             // The first 4096 bytes keep the SQLite header, so the file still looks like a
             // database and the damage only shows further in. The random bytes case fails at the
             // header already.
             writeBytes(file(), bytes.substr(0, 4096) + randomBytes(bytes.size() - 4096, 9));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder so that a file moved aside by the previous case is not counted in
        // this one.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        c.spoil();
        std::string spoiled = readBytes(file());
        {
            Engine engine(quietOptionsIn(dir.path()));
            EXPECT_FALSE(engine.prefs().has("KEY1"));
            EXPECT_EQ(engine.prefs().get("MONEY"), 0);
            engine.prefs().set("MONEY", 1000);

            std::vector<std::string> warnings = messages(engine.log(), Log::Level::Warning);
            ASSERT_EQ(warnings.size(), 1u);
            // The trailing space matters: the new name starts with the same path followed by
            // ".corrupt-", so without it the new name alone would satisfy the search.
            EXPECT_NE(warnings[0].find(file().string() + " "), std::string::npos) << warnings[0];
            std::vector<std::filesystem::path> aside;
            for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
                if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
                    aside.push_back(entry.path());
            }
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];
            EXPECT_EQ(readBytes(aside[0]), spoiled);
        }
        Engine engine(quietOptionsIn(dir.path()));
        EXPECT_EQ(engine.prefs().get("MONEY"), 1000);
        EXPECT_TRUE(engine.log().entries().empty());
    }
}

TEST_F(PrefsStoreTest, AFailedWriteIsReportedOnceRetriedAndTheValuesStayInMemory) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& file)> breakWrites;
        std::function<void(const std::filesystem::path& file)> repair;
        /// Whether writes break before the store opens its file or while it is open.
        bool beforeOpen;
    };
    // Static so that the lambdas can reach it without a capture: one saves the old limit here and
    // the other restores it.
    static rlimit unlimited;
    const Case cases[] = {
        {"no room to write (file size limit)",
         [](const std::filesystem::path&) {
             // Writing past the size limit raises SIGXFSZ, which ends the process by default. With
             // the signal ignored, the write returns an error that the store can handle.
             std::signal(SIGXFSZ, SIG_IGN);
             ::getrlimit(RLIMIT_FSIZE, &unlimited);
             rlimit none = unlimited;
             // Only the soft limit drops. The hard limit stays, so a process without privileges
             // may raise the soft one again in the repair step.
             none.rlim_cur = 0;
             ::setrlimit(RLIMIT_FSIZE, &none);
         },
         [](const std::filesystem::path&) { ::setrlimit(RLIMIT_FSIZE, &unlimited); }, false},
        {"a read-only file", [](const std::filesystem::path& file) { ::chmod(file.c_str(), 0444); },
         // SQLite gave the log and index files the file's mode; the user mends all three.
         [](const std::filesystem::path& file) {
             for (const char* suffix : {"", "-wal", "-shm"})
                 ::chmod((file.string() + suffix).c_str(), 0644);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file size limit, the ignored signal and the changed user all end with the child, so
        // they cannot reach later tests. Inside, the group is given up before the user, since a
        // process that is no longer root could not change its group.
        runInChild([&] {
            // Root writes to read-only files; the child gives that up and uses its own folder.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(2);
            // Created after the change of user, so the folder belongs to the user that has to
            // write in it and change file modes.
            TempDirectory own;
            {
                Engine engine(quietOptionsIn(own.path()));
                engine.prefs().set("MONEY", 1);
            }
            {
                Engine engine(quietOptionsIn(own.path()));
                PrefsStore& prefs = engine.prefs();
                if (c.beforeOpen)
                    c.breakWrites(prefs.file());
                // This read sits between the two places where writes can be broken, so in one case
                // the file is already open and in the other it is not.
                ASSERT_EQ(prefs.get("MONEY"), 1);
                if (!c.beforeOpen)
                    c.breakWrites(prefs.file());
                prefs.set("MONEY", 2);
                for (int i = 0; i < 3; ++i)
                    engine.step(frame);
                std::vector<std::string> warnings = messages(engine.log(), Log::Level::Warning);
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_NE(warnings[0].find(prefs.file().string()), std::string::npos);
                // A failed try does not count as a commit, and the commit made by the previous
                // Engine is not included either.
                EXPECT_EQ(prefs.commitCount(), 0u);
                EXPECT_EQ(prefs.get("MONEY"), 2);

                c.repair(prefs.file());
                // After failures in a row the store waits longer between tries, at most 64 frames.
                for (int i = 0; i <= 64 && prefs.commitCount() == 0; ++i)
                    engine.step(frame);
                EXPECT_EQ(prefs.commitCount(), 1u);
                EXPECT_EQ(messages(engine.log(), Log::Level::Warning).size(), 1u);
            }
            Engine engine(quietOptionsIn(own.path()));
            EXPECT_EQ(engine.prefs().get("MONEY"), 2);
        });
    }
}

namespace {

// Runs `sql` on the store's file through a connection of the test's own.
void execOn(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // sqlite3_free accepts null, which is what error holds when the statement succeeded.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The files of `folder` moved aside by the store.
std::vector<std::filesystem::path> movedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
            aside.push_back(entry.path());
    }
    // The database sorts first, because its name is the beginning of the "-wal" and "-shm" names.
    // Callers rely on that when they use element 0.
    std::sort(aside.begin(), aside.end());
    return aside;
}

} // namespace

TEST_F(PrefsStoreTest, ACommitRefusedOnceForABusyFileKeepsItsValuesForTheNextFrame) {
    {
        Engine engine(quietOptionsIn(dir.path()));
        engine.prefs().set("MONEY", 1);
        engine.step(frame);
        ASSERT_EQ(engine.prefs().commitCount(), 1u);

        // Another connection holds the write lock for a frame.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
        // leave the store free to commit.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        engine.prefs().set("MONEY", 2);
        engine.prefs().set("LEVEL", 5);
        engine.step(frame);
        EXPECT_EQ(engine.prefs().commitCount(), 1u) << "the busy file took nothing";
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        // Nothing is set before this step, so the commit can only come from the values kept after
        // the refusal.
        engine.step(frame);
        EXPECT_EQ(engine.prefs().commitCount(), 2u);
        EXPECT_TRUE(engine.log().entries().empty()) << "a moment's lock is no failure";
        // A process killed now keeps the values: they are in the file, not only in memory.
        sqlite3* reader = nullptr;
        // Reads while the Engine is still alive, so the value cannot come from the commit made on
        // quitting.
        ASSERT_EQ(sqlite3_open(file().c_str(), &reader), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key = 'MONEY'", -1,
                                     &select, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(select, 0), 2);
        sqlite3_finalize(select);
        sqlite3_close(reader);
    }
    Engine engine(quietOptionsIn(dir.path()));
    EXPECT_EQ(engine.prefs().get("MONEY"), 2);
    EXPECT_EQ(engine.prefs().get("LEVEL"), 5);
}

TEST_F(PrefsStoreTest, AnUnreadableFileIsMovedAsideWithItsLogAndIndex) {
    // Each of the three files gets its own seed, so its contents show which one ended up under
    // which name.
    const std::string spoiled = randomBytes(8192, 3);
    writeBytes(file(), spoiled);
    const std::string log = randomBytes(4096, 4);
    const std::string index = randomBytes(32768, 5);
    writeBytes(file().string() + "-wal", log);
    writeBytes(file().string() + "-shm", index);
    {
        Engine engine(quietOptionsIn(dir.path()));
        engine.prefs().set("MONEY", 1000);
    }
    std::vector<std::filesystem::path> aside = movedAside(dir.path());
    ASSERT_EQ(aside.size(), 3u) << "the file, its log and its index";
    EXPECT_EQ(readBytes(aside[0]), spoiled);
    // The suffix follows the complete new name, so SQLite still pairs the log with its database.
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), log);
    // SQLite rebuilds the index from the log whenever it opens it.
    EXPECT_TRUE(std::filesystem::exists(aside[0].string() + "-shm"));
    // Also holds when there is no log at all, since a missing file reads as an empty string.
    EXPECT_NE(readBytes(file().string() + "-wal"), log) << "no old log beside the fresh file";
    Engine engine(quietOptionsIn(dir.path()));
    EXPECT_EQ(engine.prefs().get("MONEY"), 1000);
    EXPECT_TRUE(engine.log().entries().empty());
}

TEST_F(PrefsStoreTest, AStoredValueThatIsNotA32BitIntegerIsNotTakenAndTheFileIsMovedAside) {
    struct Case {
        const char* name;
        const char* value;
    };
    // The first two lie one step outside the int32_t range. 1099511627776 is 2 to the power 40,
    // whose low 32 bits are zero, so a plain cast would turn it into a believable 0.
    const Case cases[] = {
        {"above the 32-bit range", "2147483648"},
        {"below the 32-bit range", "-2147483649"},
        {"far beyond it", "1099511627776"},
        {"a text", "'lots'"},
        {"a real number", "1.5"},
        {"a blob", "x'0102'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        {
            Engine engine(quietOptionsIn(dir.path()));
            engine.prefs().set("MONEY", 7);
            engine.prefs().set("LEVEL", 3);
        }
        // The value goes in as an SQL literal, so its spelling decides the stored type. The
        // database itself stays valid and only this row is wrong.
        execOn(file(), fmt::format("UPDATE prefs SET value = {} WHERE key = 'MONEY'", c.value));
        {
            Engine engine(quietOptionsIn(dir.path()));
            EXPECT_FALSE(engine.prefs().has("MONEY"));
            EXPECT_EQ(engine.prefs().get("MONEY"), 0);
            std::vector<std::string> warnings = messages(engine.log(), Log::Level::Warning);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("\"MONEY\" is not a 32-bit integer"), std::string::npos)
                << warnings[0];
            EXPECT_NE(warnings[0].find(file().string()), std::string::npos) << warnings[0];
        }
        EXPECT_EQ(movedAside(dir.path()).size(), 1u) << "kept aside, nothing is lost";
    }
}

TEST_F(PrefsStoreTest, AFileThatFailsItsCheckIsMovedAsideEvenWhenItsValuesRead) {
    {
        Engine engine(quietOptionsIn(dir.path()));
        engine.prefs().set("MONEY", 1500);
    }
    // A page past the end that the header counts and no table uses: the values still read, the
    // check reports the page.
    std::string bytes = readBytes(file());
    constexpr size_t pageSize = 4096;
    ASSERT_EQ(bytes.size() % pageSize, 0u);
    uint32_t pages = static_cast<uint32_t>(bytes.size() / pageSize) + 1;
    // Bytes 28 to 31 of a SQLite header hold the page count, highest byte first. For 3 pages the
    // shifts 24, 16, 8 and 0 write 0, 0, 0, 3.
    for (int i = 0; i < 4; ++i)
        bytes[28 + i] = static_cast<char>(pages >> (8 * (3 - i)));
    writeBytes(file(), bytes + std::string(pageSize, '\0'));
    {
        Engine engine(quietOptionsIn(dir.path()));
        // The value could still be read, but a file that fails the check is given up as a whole.
        EXPECT_FALSE(engine.prefs().has("MONEY"));
        std::vector<std::string> warnings = messages(engine.log(), Log::Level::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("integrity check"), std::string::npos) << warnings[0];
    }
    EXPECT_EQ(movedAside(dir.path()).size(), 1u);
}
