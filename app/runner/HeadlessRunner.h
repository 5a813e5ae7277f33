#pragma once
// Runs the game without a window: loads a scene, steps a number of frames of 1/60 s and prints
// a one-line summary.

#include "platform/engine/Engine.h"

#include <filesystem>
#include <optional>
#include <string>

struct HeadlessOptions {
    int frames = 600;
    /// A scene name or build index; empty means build index 0.
    std::string scene;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::vector<platform::Registration> registrations;
};

class HeadlessRunner {
public:
    /// Returns the process exit code: 0, 2 for a scene or build that cannot be loaded, 1 for a
    /// failure at run time.
    static int run(const HeadlessOptions& options);
};
