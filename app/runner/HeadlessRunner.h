#pragma once
// Runs the game without a window: loads a scene, steps a number of frames of 1/60 s and prints
// a one-line summary, after the lines of the executable's report when it has one. With a scripted
// player it prints the player's progress as it goes and its summary at the end; without a bound on
// the frames the run ends when the player's play does.

#include "RunOptions.h"

#include "platform/engine/Engine.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

/// Lines about the scene a headless run ends in, printed before its summary line.
using HeadlessReport = std::function<std::string(platform::World&)>;

struct HeadlessOptions : RunOptions {
    /// -1: until the scripted player has finished.
    int frames = 600;
    /// Empty: no lines of its own.
    HeadlessReport report;
};

class HeadlessRunner {
public:
    /// Returns the process exit code: 0, or 1 for a scripted player that has not finished within
    /// maxUnboundedFrames. Throws SceneError for a scene or build that cannot be loaded and
    /// other exceptions for failures at run time.
    static int run(const HeadlessOptions& options);

    /// An unbounded scripted run gives up after an hour of frames.
    static constexpr int maxUnboundedFrames = 60 * 60 * 60;

    /// The run's last line: `runner` ("headless"), the scene, frames, game time, objects and
    /// errors logged.
    static std::string summaryLine(const std::string& runner, platform::Engine& engine);

private:
    /// Steps the engine; false when an unbounded scripted run never finished.
    static bool play(platform::Engine& engine, const HeadlessOptions& options);
};
