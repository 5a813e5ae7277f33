/*
 * Runs the whole game headless inside the test process and checks its exit code, its printed
 * output and the store it leaves in a temporary data directory. WatchedAutoPlayer wraps the real
 * autoplayer and compares a snapshot of the store with that of the frame before. Its findings go
 * to a Watched owned by the test, because the player itself is created inside the run. Once a run
 * has ended, stored() opens another engine on the same directory to read single keys.
 */
#include "AutoPlayer.h"
#include "AppRunner.h"

#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "gameplay/painting/PictureManager.h"
#include "platform/store/PrefsStore.h"
#include "progression/ProgressionKinds.h"
#include "progression/ProgressionSaver.h"
#include "progression/StoreKeys.h"
#include "slicer/SlicerKinds.h"
#include "support/TempDirectory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace platform;

namespace {

/// What the store and the input saw while the autoplayer played.
struct Watched {
    /// Upgrades bought, counted from the levels the store holds.
    int purchases = 0;
    /// Frames whose change of money is not the landed balls' income less the prices paid.
    std::vector<std::string> unexplainedMoney;
    /// Frames in which a development key reached the HUD.
    int developmentKeys = 0;
};

/// Plays as the autoplayer does and, after each frame, reads what the store holds: a purchase
/// raises an upgrade's level by one and takes its price; each landed ball pays the income level.
class WatchedAutoPlayer : public ScriptedPlayer {
public:
    // Both references are kept, so the engine and the Watched must outlive this player.
    WatchedAutoPlayer(Engine& engine, Watched& watched)
        : engine_(engine), player_(engine), watched_(watched) {}

    void beforeFrame() override { player_.beforeFrame(); }
    // The watching hangs on this call: a frame in which it is not made is merged into the next
    // comparison, where two levels gained by one upgrade would not count as a purchase.
    std::string progressLine() override {
        watch();
        return player_.progressLine();
    }
    bool finished() const override { return player_.finished(); }
    std::string summary() const override { return player_.summary(); }

private:
    struct Snapshot {
        // Marks which level the snapshot belongs to; the pointer of an older snapshot is only
        // compared, never followed.
        const game::PictureManager* picture = nullptr;
        bool completed = false;
        int32_t money = 0;
        float landed = 0.0f;
        /// The income level, the stored level of slot 2, paid for each landed ball.
        int32_t income = 0;
        // Levels and prices run parallel, in the order of upgradeBases, so one index names the
        // same upgrade in both.
        std::vector<int32_t> levels;
        std::vector<int32_t> prices;
    };

    Snapshot take() const {
        Snapshot now;
        now.picture = game::PictureManager::instance.get();
        if (!now.picture || !game::ProgressionSaver::instance)
            return now;
        now.completed = now.picture->hasCompleted;
        now.landed = now.picture->currentBallsFallen;
        now.money = engine_.prefs().get(game::StoreKeys::money);
        const auto& upgrades = game::ProgressionSaver::instance->upgradeBases;
        now.income = engine_.prefs().get(upgrades[2]->nameOfUpgrade);
        for (const auto& upgrade : upgrades) {
            // Each upgrade uses its bare name as one key and two more with a suffix, as in SPEED,
            // SPEEDLEVEL and SPEEDPRICE.
            now.levels.push_back(engine_.prefs().get(upgrade->nameOfUpgrade + "LEVEL"));
            now.prices.push_back(engine_.prefs().get(upgrade->nameOfUpgrade + "PRICE"));
        }
        return now;
    }

    void watch() {
        Input& input = engine_.input();
        // A frame with both keys down counts once.
        if (input.keyDown(Key::M) || input.keyDown(Key::N))
            ++watched_.developmentKeys;
        Snapshot now = take();
        // Snapshots are compared only within one picture. The first frame of a level, whose money
        // and upgrades may start anew, just becomes the baseline for the next.
        if (now.picture && now.picture == last_.picture)
            compare(now);
        last_ = now;
    }

    void compare(const Snapshot& now) {
        int64_t paid = 0;
        for (size_t i = 0; i < now.levels.size(); ++i) {
            // Only a rise of exactly one counts, so a reset to a lower level is no purchase. The
            // price comes from the earlier snapshot, since the stored price may already be that of
            // the next level. Purchases are counted before the completion check below, so one made
            // in the winning frame is not lost.
            if (now.levels[i] == last_.levels[i] + 1) {
                ++watched_.purchases;
                paid += last_.prices[i];
            }
        }
        // Completion resets money and upgrades: money is followed only while the level plays.
        if (now.completed || last_.completed)
            return;
        // Balls that land in the frame that buys an income level are paid at either level.
        auto landed = static_cast<int64_t>(now.landed - last_.landed);
        // Adding back what was paid leaves the income alone. If money goes from 50 to 45 while an
        // upgrade costing 10 is bought, the change is 45 - 50 + 10 = 5, which five balls at income
        // level 1 explain.
        int64_t change = int64_t{now.money} - last_.money + paid;
        if (change != landed * last_.income && change != landed * now.income)
            watched_.unexplainedMoney.push_back(fmt::format(
                "frame {}: money {} -> {}, {} balls landed, {} paid",
                engine_.world().time().frameCount(), last_.money, now.money, landed, paid));
    }

    Engine& engine_;
    AutoPlayer player_;
    Watched& watched_;
    // Starts without a picture, so the first real snapshot has nothing to be compared with.
    Snapshot last_;
};

class AutoPlayerTest : public ::testing::Test {
protected:
    struct Run {
        int code = 0;
        // Standard output only; what the run writes to standard error is captured and dropped.
        std::string output;
    };

    /// The game's headless autoplay on the shipped assets, in `data`.
    static Run autoplay(const std::filesystem::path& data, std::vector<std::string> extra = {},
                        Watched* watched = nullptr) {
        extra.insert(extra.begin(), "--autoplay");
        return play(data, extra, watched);
    }
    /// The game headless on the shipped assets, in `data`; `watched`, when given, watches its
    /// autoplay.
    static Run play(const std::filesystem::path& data, std::vector<std::string> extra,
                    Watched* watched = nullptr) {
        // The first entry stands for the program's name, as in any argv.
        std::vector<std::string> args{"game",           "--headless", "--assets",
                                      GAME_TEST_ASSETS, "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // These pointers lead into the strings of args, which must not change until runApp has
        // returned.
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        AppSetup setup;
        setup.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                               slicer::registerSlicerKinds, game::registerGameplayKinds};
        // The runner calls this with its own engine, which the test never sees; the captured
        // pointer is the only way for the findings to get out.
        setup.autoplay = [watched](Engine& engine) -> std::unique_ptr<ScriptedPlayer> {
            if (watched)
                return std::make_unique<WatchedAutoPlayer>(engine, *watched);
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

    // Reads through a new engine, so the value is what the finished run wrote to the data
    // directory and not what it held in memory.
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
        // Steps back over count + 1 line breaks, the extra one being the break that ends the
        // output. For "a\nb\nc\n" and a count of 2 it passes the breaks after c, b and a, and
        // returns "b\nc\n". Output with fewer lines is returned whole.
        for (int i = 0; i <= count && at != std::string::npos && at > 0; ++i)
            at = output.rfind('\n', at - 1);
        return at == std::string::npos ? output : output.substr(at + 1);
    }

    // Two directories, so that a second run does not start from the progress of the first.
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
    // The store must agree with the printed lines: the next level is saved as the current one.
    EXPECT_EQ(stored(first_.path(), "CURRENTLEVEL"), 2);
    EXPECT_EQ(stored(first_.path(), "PICTUREX"), 1);
}

TEST_F(AutoPlayerTest, ItBuysUpgradesWithTheMoneyTheBallsEarnAndNeverUsesADevelopmentKey) {
    Watched watched;
    Run run = autoplay(first_.path(), {}, &watched);
    ASSERT_EQ(run.code, 0) << run.output;
    // Without a purchase the checks below would say little about prices.
    EXPECT_GT(watched.purchases, 0) << "the store shows upgrades bought";
    EXPECT_NE(run.output.find(fmt::format("{} upgrades bought", watched.purchases)),
              std::string::npos)
        << "the summary counts the purchases the store shows (" << watched.purchases
        << "): " << lastLines(run.output, 2);
    EXPECT_EQ(watched.developmentKeys, 0);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(watched.unexplainedMoney.empty())
        << watched.unexplainedMoney.size()
        << " frames, the first: " << watched.unexplainedMoney.front();
}

TEST_F(AutoPlayerTest, TwoRunsWithTheSameSeedPrintTheSameSummary) {
    Run one = autoplay(first_.path(), {"--seed", "7"});
    Run two = autoplay(second_.path(), {"--seed", "7"});
    ASSERT_EQ(one.code, 0);
    ASSERT_EQ(two.code, 0);
    // The last two lines are enough for the summary and leave out the progress lines before it.
    EXPECT_EQ(lastLines(one.output, 2), lastLines(two.output, 2));
}

TEST_F(AutoPlayerTest, FramesStillBoundTheRun) {
    // The limit ends the run before the level is won. That is still a success for the exit code,
    // and the stored level stays at 1.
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
    // Less money than at the start shows that the upgrades were paid for, even with what the
    // marbles earned in between.
    EXPECT_LT(stored(first_.path(), "MONEY"), 1000);
    EXPECT_EQ(stored(first_.path(), "CURRENTLEVEL"), 1);
}

TEST_F(AutoPlayerTest, AfterAWinTheStoreHoldsEveryUpgradeAtItsStartAndTheStartingMoney) {
    Run run = autoplay(first_.path());
    ASSERT_EQ(run.code, 0) << run.output;
    // The values below are those of the reset after a win, so a run that did not get that far
    // stops here instead of failing on each key.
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
    // Every order in which one or both of the other scenes can come before the painting level.
    const std::vector<std::vector<std::string>> firstScenes = {
        {"compare"}, {"marble"}, {"compare", "marble"}, {"marble", "compare"}};
    for (const std::vector<std::string>& scenes : firstScenes) {
        // Each order gets an empty store, which its scenes then share, so only the first of them
        // finds nothing saved.
        TempDirectory data;
        std::string order;
        for (const std::string& scene : scenes) {
            order += scene + ", ";
            // Started through play() without the autoplay switch, so no autoplayer buys an upgrade
            // in these three frames.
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
        // The painting level would start with 20, so 1000 shows that it kept the money already
        // stored.
        EXPECT_EQ(stored(data.path(), "MONEY"), 1000) << "the first scene's starting money";
    }
}

} // namespace
