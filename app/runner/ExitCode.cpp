/*
 * Calls a run and turns SceneError and standard exceptions into a message and an exit code;
 * anything else thrown passes through.
 */
#include "ExitCode.h"

#include "platform/core/SceneError.h"

#include <cstdio>
#include <exception>

int exitCodeOf(const std::function<int()>& run) {
    try {
        return run();
    } catch (const platform::SceneError& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
}
