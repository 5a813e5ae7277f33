/*
 * Exercises the analytics, social and haptics layers through an Engine running in a temporary
 * directory. Results are read from each layer's own counters, from the engine's log and, for
 * analytics, from the file left on disk. The directory is declared before the engine and so
 * outlives it.
 */
#include "platform/engine/Engine.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/SocialSdk.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace platform;

namespace {

// Newlines are stripped, and a last line without one still counts. A file that cannot be opened
// gives an empty list, which the caller's size check catches.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        found.push_back(line);
    return found;
}

} // namespace

TEST(Analytics, EachEventIsOneValidJsonLineAppendedAcrossRuns) {
    TempDirectory dir;
    const std::pair<ProgressionStatus, std::string> events[] = {
        {ProgressionStatus::Start, "level1"},
        {ProgressionStatus::Complete, "level1"},
        {ProgressionStatus::Start, "level \"2\"\n\t\\ é"},
    };
    for (int run = 1; run <= 2; ++run) {
        // A new engine on the same directory: sent() starts again at none and reaches 3, while the
        // file grows to 2 x 3 = 6 lines. The repeated initialise() must not warn.
        Engine engine(quietOptionsIn(dir.path()));
        engine.analytics().initialise();
        engine.analytics().initialise();
        for (const auto& [status, id] : events)
            engine.analytics().progression(status, id);
        ASSERT_EQ(engine.analytics().sent().size(), 3u);
        EXPECT_EQ(engine.analytics().sent()[2].id, events[2].second);
        EXPECT_EQ(engine.log().count(Log::Level::Warning), 0u);
    }
    std::vector<std::string> written = lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(written.size(), 6u);
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(written[i]);
        ASSERT_TRUE(nlohmann::json::accept(written[i]));
        nlohmann::json line = nlohmann::json::parse(written[i]);
        const auto& [status, id] = events[i % 3];
        EXPECT_EQ(line["event"], "progression");
        EXPECT_EQ(line["status"], status == ProgressionStatus::Start ? "start" : "complete");
        EXPECT_EQ(line["id"], id);
        EXPECT_TRUE(line["time"].is_string());
    }
}

TEST(SocialSdk, ASecondInitialisationIsToleratedAndLogged) {
    TempDirectory dir;
    Engine engine(quietOptionsIn(dir.path()));
    engine.social().initialise();
    engine.social().initialise();
    EXPECT_EQ(engine.social().initialisations(), 2);
    // One message for each call, and the second is no warning.
    EXPECT_EQ(engine.log().count(Log::Level::Info), 2u);
    EXPECT_EQ(engine.log().count(Log::Level::Warning) + engine.log().count(Log::Level::Error), 0u);
}

// The device is looked for only while SDL's haptic subsystem runs; with it running and no
// device to find (as on a desktop without a gamepad), impacts are still only counted.
TEST(Haptics, WithTheSubsystemRunningButNoDeviceImpactsAreOnlyCounted) {
    // SDL counts these calls, so each successful one needs its SDL_QuitSubSystem, on the skipping
    // path as well.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_HAPTIC), 0) << SDL_GetError();
    if (SDL_NumHaptics() > 0) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        GTEST_SKIP() << "this machine has a haptic device";
    }
    TempDirectory dir;
    {
        // The inner block ends the engine before the subsystem is shut down below.
        Engine engine(quietOptionsIn(dir.path()));
        engine.haptics().playMediumImpact();
        engine.haptics().playMediumImpact();
        EXPECT_EQ(engine.haptics().mediumImpacts(), 2);
        EXPECT_EQ(engine.log().count(Log::Level::Warning) + engine.log().count(Log::Level::Error),
                  0u);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}
