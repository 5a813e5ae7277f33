#pragma once
// A quiet headless engine over a temporary assets folder, for the targets that read through the
// engine's kinds (the slicer's included) and loaders. The folder holds a build of two scenes
// (scenes/fuzz.json, which a target writes, and scenes/saved.json, which it saves to) and a
// picture, a sound and a material that inputs may name. Made on first use and kept for the
// whole process.

#include "platform/engine/Engine.h"
#include "support/TempDirectory.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class FuzzEngine {
public:
    static FuzzEngine& get();

    platform::Engine& engine() { return *engine_; }
    /// The file `relative` under the assets folder.
    std::filesystem::path file(const std::string& relative) const {
        return assets_.path() / relative;
    }
    /// Writes `size` bytes to `relative` under the assets folder and returns the file.
    std::filesystem::path write(const std::string& relative, const uint8_t* data,
                                size_t size) const;
    /// Opens scenes/fuzz.json (build index 0) after writing `text` to it. Throws SceneError.
    void openScene(const std::string& text);
    /// Runs `frames` frames of 1/60 s.
    void step(int frames);

private:
    FuzzEngine();

    TempDirectory assets_;
    TempDirectory data_;
    std::unique_ptr<platform::Engine> engine_;
};
