/*
 * Drives the level's interface by clicks, keys, direct calls and passing time, and compares texts,
 * colours, positions, volume and stored keys. The interface takes its starting state from the
 * store on the first frame, so tests of that state write their keys between opening the scene and
 * the first step. A scene change is carried out during a step and brings a new UiManager, so a Ref
 * taken earlier tells whether the old one is gone. Timed effects are checked shortly before and
 * after their moment.
 */
#include "progression/UiManager.h"
#include "progression/LevelFixture.h"

#include "platform/ui/Button.h"
#include "progression/PlayFromAnyScene.h"

#include <limits>

using namespace game;

namespace {

// The colour a switch image has as long as nothing has tinted it.
const Rgba white{1, 1, 1, 1};

class UiManagerTest : public LevelFixture {
protected:
    void click(const std::string& name) { get<Button>(name).click(); }
    // The key is down for one frame. It is released without another step, so the caller sees the
    // state right after the frame that handled the key.
    void pressKey(Key key) {
        engine().input().pressKey(key);
        step();
        engine().input().releaseKey(key);
    }
    float y(const std::string& name) { return object(name).transform().position().y; }
    float volume() { return engine().audio().listenerVolume(); }
};

} // namespace

TEST_F(UiManagerTest, TheFirstFrameShowsMoneyAndLevelAndReportsTheLevelsStart) {
    // From a thousand on the amount is shortened with a letter, 1500 giving 1.5K; 999 and 0 are
    // shown in full.
    const std::pair<int32_t, const char*> cases[] = {{1500, "$1.5K"}, {999, "$999"}, {0, "$0"}};
    for (auto [money, shown] : cases) {
        engine().scenes().open(0);
        // Written after open(), which fills a new store, and before the first frame, which reads
        // the values.
        prefs().set("MONEY", money);
        prefs().set("CURRENTLEVEL", 3);
        step();
        EXPECT_EQ(get<Text>("MoneyCounter").text, shown);
        EXPECT_EQ(get<Text>("LevelText").text, "3");
        // back() on an empty list would be undefined, so the test stops here if nothing was sent.
        ASSERT_FALSE(analytics_->sent().empty());
        EXPECT_EQ(analytics_->sent().back().status, ProgressionStatus::Start);
        EXPECT_EQ(analytics_->sent().back().id, "level3");
    }
    EXPECT_EQ(analytics_->sent().size(), 3u) << "one start event per scene start";
}

TEST_F(UiManagerTest, ASoundSwitchOffAtStartIsGreyAndMutesUntilPressed) {
    engine().scenes().open(0);
    prefs().set("SOUND", 0);
    step();
    EXPECT_EQ(get<Image>("SoundSwitch").color, UiManager::grey);
    EXPECT_EQ(get<Image>("VibrationSwitch").color, white) << "a switch that is on keeps its colour";
    EXPECT_EQ(volume(), 0.0f);

    // The press takes the stored 0 to 1. The image turns green and does not go back to the white
    // it had before the start greyed it.
    click("SoundSwitch");
    EXPECT_EQ(prefs().get("SOUND"), 1);
    EXPECT_EQ(get<Image>("SoundSwitch").color, UiManager::green);
    EXPECT_EQ(volume(), 1.0f);
}

TEST_F(UiManagerTest, PressingTheVibrationSwitchTwiceEndsOnAndGreen) {
    openLevel();
    click("VibrationSwitch");
    EXPECT_EQ(prefs().get("VIBRATION"), 0);
    EXPECT_EQ(get<Image>("VibrationSwitch").color, UiManager::grey);
    // The punch changes the scale from the next frame on, not within the click.
    step();
    EXPECT_NE(object("VibrationSwitch").transform().localScale(), Vec3(1.0f)) << "punched";

    click("VibrationSwitch");
    EXPECT_EQ(prefs().get("VIBRATION"), 1);
    EXPECT_EQ(get<Image>("VibrationSwitch").color, UiManager::green);
    EXPECT_EQ(volume(), 1.0f) << "the sound switch is untouched";
    // The second press came one frame into the first punch. The scale must still end at exactly 1,
    // so the new punch may not take the half-punched size as the size to return to.
    simulate(0.35f);
    EXPECT_EQ(object("VibrationSwitch").transform().localScale(), Vec3(1.0f));
}

TEST_F(UiManagerTest, AnyStoredSwitchValueButZeroCountsAsOnForTheButtonButOnlyOneUnmutes) {
    engine().scenes().open(0);
    // 2 separates the two readings of the switch: the button takes any value but zero as on, while
    // the volume is 1 for a stored 1 alone.
    prefs().set("SOUND", 2);
    step();
    EXPECT_EQ(get<Image>("SoundSwitch").color, white);
    EXPECT_EQ(volume(), 0.0f);
    // As the button counts 2 as on, the press switches it off and stores 0, not 1.
    click("SoundSwitch");
    EXPECT_EQ(prefs().get("SOUND"), 0);
    EXPECT_EQ(get<Image>("SoundSwitch").color, UiManager::grey);
}

TEST_F(UiManagerTest, UpdateMoneyRestartsTheCountersPulseFromTheNormalSize) {
    openLevel();
    Transform& counter = object("MoneyCounter").transform();
    UiManager::instance->UpdateMoney();
    step();
    // The size one frame into a pulse that began at scale 1, kept to compare with the restarted
    // pulse below.
    Vec3 afterOneFrame = counter.localScale();
    EXPECT_GT(afterOneFrame.x, 1.0f);

    simulate(0.1f);
    // Two calls with no frame between them: pulses that added up would give a larger scale at the
    // next frame than `afterOneFrame`.
    UiManager::instance->UpdateMoney();
    UiManager::instance->UpdateMoney();
    // The size is back to normal within the call, before any frame has passed.
    EXPECT_EQ(counter.localScale(), Vec3(1.0f));
    step();
    EXPECT_EQ(counter.localScale(), afterOneFrame) << "one pulse, from its start";
}

TEST_F(UiManagerTest, MoveUiOutOfTheWayMovesEachElementFiveHundredFromWhereItStands) {
    openLevel();
    // An odd starting height tells a relative move from one to a fixed place: 123 + 500 = 623.
    object("MoneyCounter").transform().setPosition({0, 123, 0});
    float level = y("LevelText");
    float panel = y("UpgradesPanel");
    UiManager::instance->MoveUiOutOfTheWay();
    simulate(0.6f);
    EXPECT_NEAR(y("MoneyCounter"), 623.0f, 1e-3f);
    EXPECT_NEAR(y("LevelText"), level + 500.0f, 1e-3f);
    // The panel leaves downwards, while the counter and the level text go up.
    EXPECT_NEAR(y("UpgradesPanel"), panel - 500.0f, 1e-3f);
}

TEST_F(UiManagerTest, ShowUiJumpsThePanelDownAndSlidesItBackUp) {
    openLevel();
    EXPECT_FALSE(object("UpgradesPanel").activeSelf());
    // Read while the panel is still hidden; this is the height the slide has to end at.
    float standing = y("UpgradesPanel");
    UiManager::instance->showUI();
    EXPECT_TRUE(object("UpgradesPanel").activeSelf());
    // The jump to -1000 happens within the call, so no frame shows the panel at its old place
    // first.
    EXPECT_FLOAT_EQ(y("UpgradesPanel"), -1000.0f);
    step();
    EXPECT_GT(y("UpgradesPanel"), -1000.0f);
    simulate(0.5f);
    EXPECT_NEAR(y("UpgradesPanel"), standing, 1e-3f);
}

TEST_F(UiManagerTest, TheLoadingScreenCoversTheFirstHalfSecond) {
    engine().scenes().open(0);
    EXPECT_TRUE(object("LoadingScreen").activeSelf());
    // 0.45 s and then 0.55 s in total lie on either side of the half second.
    simulate(0.45f);
    EXPECT_TRUE(object("LoadingScreen").activeSelf());
    simulate(0.1f);
    EXPECT_FALSE(object("LoadingScreen").activeSelf());
}

TEST_F(UiManagerTest, TheWinPanelShowsASecondAfterTheWinAndItsButtonLoadsTheFirstScene) {
    openLevel();
    UiManager::instance->onWin();
    // 0.95 s and then 1.05 s lie on either side of the second.
    simulate(0.95f);
    EXPECT_FALSE(object("WinPanel").activeSelf());
    simulate(0.1f);
    EXPECT_TRUE(object("WinPanel").activeSelf());

    // A Ref turns false when its object is destroyed. The scene index alone would not show that
    // the same scene was loaded again.
    Ref<UiManager> before = UiManager::instance;
    click("Next");
    step();
    EXPECT_FALSE(before) << "the scene was replaced";
    EXPECT_TRUE(UiManager::instance);
    EXPECT_EQ(engine().scenes().index(), 0);
}

TEST_F(UiManagerTest, KeyNSkipsTheLevelAndReloadsTheFirstScene) {
    openLevel();
    // Skipping counts as completing the level: 5 becomes 6 and the money goes from 7 back to the
    // starting 1000.
    prefs().set("CURRENTLEVEL", 5);
    prefs().set("MONEY", 7);
    Ref<UiManager> before = UiManager::instance;
    pressKey(Key::N);
    EXPECT_EQ(prefs().get("CURRENTLEVEL"), 6);
    EXPECT_EQ(prefs().get("MONEY"), 1000);
    EXPECT_FALSE(before);
    ASSERT_TRUE(UiManager::instance);
    // The step inside pressKey() replaced the scene; this one is the new scene's first frame,
    // which fills the texts.
    step();
    EXPECT_EQ(get<Text>("LevelText").text, "6");
}

TEST_F(UiManagerTest, KeyMAddsAMillionAndSaturatesAtTheLargestMoney) {
    openLevel();
    // 1000 + 1,000,000 = 1,001,000, which the counter shortens to $1M.
    pressKey(Key::M);
    EXPECT_EQ(prefs().get("MONEY"), 1'001'000);
    EXPECT_EQ(get<Text>("MoneyCounter").text, "$1M");

    // Adding a million here would pass the int32_t range, so the sum stays at 2,147,483,647. The
    // text cuts 2.147 to 2.14 and does not round it up.
    prefs().set("MONEY", std::numeric_limits<int32_t>::max() - 10);
    pressKey(Key::M);
    EXPECT_EQ(prefs().get("MONEY"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(get<Text>("MoneyCounter").text, "$2.14B");
}

TEST_F(UiManagerTest, ASceneOpenedWithoutTheInterfaceSendsThePlayerToTheFirstScene) {
    // Scene 1 brings no UiManager; the single step below both loads scene 0 and creates its
    // objects.
    engine().scenes().open(1);
    EXPECT_FALSE(UiManager::instance);
    step();
    EXPECT_EQ(engine().scenes().index(), 0);
    EXPECT_TRUE(UiManager::instance);

    // The same component is now added to a scene that has the interface. An unchanged instance
    // shows that no scene was loaded.
    Ref<UiManager> live = UiManager::instance;
    object("Hud").addComponent<PlayFromAnyScene>();
    step();
    EXPECT_EQ(UiManager::instance, live) << "with the interface present nothing is loaded";
}

TEST_F(UiManagerTest, AtASceneStartTheHintShowsOnlyWhileSlotZeroIsAboveLevelThree) {
    // The border lies between 3 and 4; 1 and 9 stand for the values well to each side.
    const std::pair<int32_t, bool> cases[] = {{1, false}, {3, false}, {4, true}, {9, true}};
    for (auto [level, shown] : cases) {
        engine().scenes().open(0);
        // The once-per-installation trigger is used up: only the start shows the hint.
        prefs().set("TUTORIAL", 1);
        prefs().set("BLADESIZE", level);
        step();
        EXPECT_EQ(object("Tutorial").activeSelf(), shown) << "slot 0 at level " << level;
    }
}
