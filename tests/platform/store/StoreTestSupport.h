#pragma once
// Helpers shared by the store's tests: the log's messages of one level, and running a body in a
// child process (for a crash, or to give up root).

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

inline std::vector<std::string> messages(const platform::Log& log, platform::Log::Level level) {
    std::vector<std::string> found;
    for (const platform::Log::Entry& entry : log.entries()) {
        if (entry.level == level)
            found.push_back(entry.message);
    }
    return found;
}

// Runs `body` in a child process and expects it to end with no failed expectation.
inline void runInChild(const std::function<void()>& body) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}
