#include "AutoPlayer.h"
#include "AppRunner.h"

#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "platform/store/PrefsStore.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class AutoPlayerTest : public ::testing::Test {
protected:
    struct Run {
        int code = 0;
        std::string output;
    };

    /// The game's headless autoplay on the shipped assets, in `data`.
    static Run autoplay(const std::filesystem::path& data, std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), "--autoplay");
        return play(data, extra);
    }
    /// The game headless on the shipped assets, in `data`.
    static Run play(const std::filesystem::path& data, std::vector<std::string> extra) {
        std::vector<std::string> args{"game",           "--headless", "--assets",
                                      GAME_TEST_ASSETS, "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        AppSetup setup;
        setup.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                               slicer::registerSlicerKinds, game::registerGameplayKinds};
        setup.autoplay = [](Engine& engine) {
            return std::make_unique<AutoPlayer>(engine);
        };
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Run run;
        run.code = runApp(static_cast<int>(argv.size()), argv.data(), setup);
        run.output = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return run;
    }

    static int stored(const std::filesystem::path& data, const std::string& key) {
        EngineOptions options;
        options.assetsDir = GAME_TEST_ASSETS;
        options.dataDir = data;
        options.echoLog = false;
        Engine engine(options);
        return engine.prefs().get(key);
    }

    static std::string lastLines(const std::string& output, int count) {
        size_t at = output.size();
        for (int i = 0; i <= count && at != std::string::npos && at > 0; ++i)
            at = output.rfind('\n', at - 1);
        return at == std::string::npos ? output : output.substr(at + 1);
    }

    TempDirectory first_;
    TempDirectory second_;
};

TEST_F(AutoPlayerTest, AFreshRunWinsLevelOneAndStopsOnceLevelTwoHasLoaded) {
    Run run = autoplay(first_.path());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("fill 0%"), std::string::npos) << "progress lines from the start";
    EXPECT_NE(run.output.find("balls landed, money $"), std::string::npos);
    EXPECT_NE(run.output.find("level 1 won after"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level 2 loaded"), std::string::npos) << run.output;
    EXPECT_EQ(stored(first_.path(), "CURRENTLEVEL"), 2);
    EXPECT_EQ(stored(first_.path(), "PICTUREX"), 1);
}

TEST_F(AutoPlayerTest, TwoRunsWithTheSameSeedPrintTheSameSummary) {
    Run one = autoplay(first_.path(), {"--seed", "7"});
    Run two = autoplay(second_.path(), {"--seed", "7"});
    ASSERT_EQ(one.code, 0);
    ASSERT_EQ(two.code, 0);
    EXPECT_EQ(lastLines(one.output, 2), lastLines(two.output, 2));
}

TEST_F(AutoPlayerTest, FramesStillBoundTheRun) {
    Run run = autoplay(first_.path(), {"--frames", "120"});
    ASSERT_EQ(run.code, 0);
    EXPECT_NE(run.output.find("level not won"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("120 frames"), std::string::npos) << run.output;
    EXPECT_EQ(stored(first_.path(), "CURRENTLEVEL"), 1);
}

TEST_F(AutoPlayerTest, OnTheMarbleTrackItBuysTheUpgradesItCanAffordAndStopsAfterAMinute) {
    Run run = autoplay(first_.path(), {"--scene", "marble"});
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay: 1 s, marble track, money $"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("marble track played for 60.0 s of game time"), std::string::npos)
        << run.output;
    // Both upgrades start at level 1 with 1000 to spend and cost 10 at first.
    EXPECT_GT(stored(first_.path(), "MARBLECOUNT"), 1);
    EXPECT_GT(stored(first_.path(), "INCOME"), 1);
    EXPECT_LT(stored(first_.path(), "MONEY"), 1000);
    EXPECT_EQ(stored(first_.path(), "CURRENTLEVEL"), 1);
}

TEST_F(AutoPlayerTest, AfterAWinTheStoreHoldsEveryUpgradeAtItsStartAndTheStartingMoney) {
    Run run = autoplay(first_.path());
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_NE(run.output.find("level 2 loaded"), std::string::npos) << run.output;
    for (const char* upgrade : {"BLADESIZE", "SPEED", "INCOME", "MARBLECOUNT"}) {
        SCOPED_TRACE(upgrade);
        EXPECT_EQ(stored(first_.path(), upgrade), 1);
        EXPECT_EQ(stored(first_.path(), std::string(upgrade) + "LEVEL"), 1);
        EXPECT_EQ(stored(first_.path(), std::string(upgrade) + "PRICE"), 10);
    }
    EXPECT_EQ(stored(first_.path(), "MONEY"), 20) << "the painting level's starting money";
}

TEST_F(AutoPlayerTest, AFirstRunOnAnyLevelLeavesEveryUpgradeAtItsStart) {
    const std::vector<std::vector<std::string>> firstScenes = {
        {"compare"}, {"marble"}, {"compare", "marble"}, {"marble", "compare"}};
    for (const std::vector<std::string>& scenes : firstScenes) {
        TempDirectory data;
        std::string order;
        for (const std::string& scene : scenes) {
            order += scene + ", ";
            ASSERT_EQ(play(data.path(), {"--scene", scene, "--frames", "3"}).code, 0);
        }
        SCOPED_TRACE(order + "painting");
        ASSERT_EQ(play(data.path(), {"--frames", "3"}).code, 0);
        for (const char* upgrade : {"BLADESIZE", "SPEED", "INCOME", "MARBLECOUNT"}) {
            SCOPED_TRACE(upgrade);
            EXPECT_EQ(stored(data.path(), upgrade), 1);
            EXPECT_EQ(stored(data.path(), std::string(upgrade) + "LEVEL"), 1);
            EXPECT_EQ(stored(data.path(), std::string(upgrade) + "PRICE"), 10);
        }
        EXPECT_EQ(stored(data.path(), "MONEY"), 1000) << "the first scene's starting money";
    }
}

} // namespace
