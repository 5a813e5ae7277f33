#pragma once
// The engine options of the shipped game for benchmarks that run its levels headless: the
// repository's assets, the game's component kinds, no log echo, and saved progress in `dataDir`.

#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "platform/engine/Engine.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"

#include <filesystem>

inline platform::EngineOptions shippedGameOptions(const std::filesystem::path& dataDir) {
    platform::EngineOptions options;
    options.assetsDir = GAME_BENCH_ASSETS;
    options.dataDir = dataDir;
    options.echoLog = false;
    options.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                             slicer::registerSlicerKinds, game::registerGameplayKinds};
    return options;
}
