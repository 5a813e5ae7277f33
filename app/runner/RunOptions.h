#pragma once
// What the headless and the windowed runner both take from the command line, and the engine
// options they make of it.

#include "ScriptedPlayer.h"

#include "platform/engine/Engine.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct RunOptions {
    /// A scene name or build index; empty means build index 0.
    std::string scene;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::vector<platform::Registration> registrations;
    uint32_t seed = 5489u;
    /// Empty for a run without a scripted player.
    ScriptedPlayerFactory player;

    platform::EngineOptions engineOptions() const {
        platform::EngineOptions options;
        options.assetsDir = assetsDir;
        options.dataDir = dataDir;
        options.registrations = registrations;
        options.seed = seed;
        return options;
    }
};
