#pragma once
// Runs the game without a window: loads a scene, steps a number of frames of 1/60 s and prints
// a one-line summary.

#include <filesystem>
#include <optional>
#include <string>

struct HeadlessOptions {
    int frames = 600;
    /// A scene name or build index; empty means build index 0.
    std::string scene;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
};

class HeadlessRunner {
public:
    /// Returns the process exit code: 0, or 2 for a scene that cannot be loaded.
    static int run(const HeadlessOptions& options);
};
