/*
 * Checks which keys the saver writes to the preference store at the first run, after a restart and
 * when a level is completed, and which scene objects it shows or hides. A test opens a scene,
 * writes keys through prefs(), lets frames pass or calls the saver, and then reads the keys back.
 * Whole-store checks start from a copy of the first-run table and change just the keys that should
 * differ, so a key altered by mistake shows up too. Order matters: opening runs the creation
 * hooks, which fill a new store, so test values are written after it.
 */
#include "progression/ProgressionSaver.h"
#include "progression/LevelFixture.h"

#include "progression/PictureData.h"
#include "progression/UiManager.h"

#include <filesystem>
#include <map>

using namespace game;

namespace {

using Values = std::map<std::string, int32_t>;

// Every key of the store with its first-run value, for the fixture's three upgrades.
const Values firstRun = {
    {"start", 1},          {"MONEY", 1000},     {"BLADESIZE", 1},    {"BLADESIZEPRICE", 10},
    {"BLADESIZELEVEL", 1}, {"SPEED", 1},        {"SPEEDPRICE", 10},  {"SPEEDLEVEL", 1},
    {"INCOME", 1},         {"INCOMEPRICE", 25}, {"INCOMELEVEL", 1},  {"SOUND", 1},
    {"VIBRATION", 1},      {"TUTORIAL", 0},     {"CURRENTLEVEL", 1}, {"PICTUREPROGRESS", 0},
    {"PICTUREX", 0},
};

class ProgressionSaverTest : public LevelFixture {
protected:
    // Reads back just the keys of `keys`, so comparing the result with a table covers the keys of
    // that table. A missing key is reported by name and the loop goes on; ASSERT cannot be used in
    // a function that returns a value.
    Values stored(const Values& keys) {
        Values values;
        for (const auto& [key, value] : keys) {
            EXPECT_TRUE(prefs().has(key)) << key << " is written";
            values[key] = prefs().get(key);
        }
        return values;
    }
    // Needs an open scene that holds a saver, as the instance is dereferenced unchecked.
    ProgressionSaver& saver() { return *ProgressionSaver::instance; }
    bool active(const std::string& name) { return object(name).activeSelf(); }
};

} // namespace

TEST_F(ProgressionSaverTest, TheFirstRunFillsTheStoreDuringTheCreationHooks) {
    // No frame is stepped here, so the values can come from nothing later than the creation hooks.
    engine().scenes().open(0);
    EXPECT_EQ(stored(firstRun), firstRun);
}

TEST_F(ProgressionSaverTest, ALaterStartKeepsWhatTheStoreHolds) {
    openLevel();
    prefs().set("MONEY", 5);
    prefs().set("TUTORIAL", 1);
    step();
    restartEngine();
    openLevel();

    // A start that filled the store again would bring MONEY back to 1000 and TUTORIAL back to 0.
    Values expected = firstRun;
    expected["MONEY"] = 5;
    expected["TUTORIAL"] = 1;
    EXPECT_EQ(stored(firstRun), expected);
    EXPECT_TRUE(std::filesystem::exists(data_.path() / "prefs.db"));
}

TEST_F(ProgressionSaverTest, CompletingALevelAdvancesItAndWrapsThePictureIndex) {
    openLevel();
    // The wrap expected below holds for three pictures.
    ASSERT_EQ(PictureData::instance->ReturnTotalPictures(), 3);
    // The picture index counts modulo 3 while the level counts on: the third completion takes the
    // index from 2 to 0 and the level from 3 to 4.
    const std::pair<int, int> expected[] = {{1, 2}, {2, 3}, {0, 4}, {1, 5}};
    for (auto [picture, level] : expected) {
        saver().updateGameProgress();
        EXPECT_EQ(prefs().get("PICTUREX"), picture);
        EXPECT_EQ(prefs().get("CURRENTLEVEL"), level);
    }
}

TEST_F(ProgressionSaverTest, CompletingALevelResetsMoneyFillAndUpgradesButNotTheSwitches) {
    openLevel();
    // 77 is none of the first-run values, so a marked key that is not reset fails the comparison.
    for (const char* key : {"MONEY", "PICTUREPROGRESS", "BLADESIZE", "BLADESIZEPRICE",
                            "BLADESIZELEVEL", "SPEED", "INCOMEPRICE", "INCOMELEVEL"})
        prefs().set(key, 77);
    prefs().set("SOUND", 0);
    prefs().set("VIBRATION", 0);
    prefs().set("TUTORIAL", 1);

    saver().updateGameProgress();

    // The marked keys are expected back at their first-run values; the level goes from 1 to 2 and
    // the picture index from 0 to 1.
    Values expected = firstRun;
    expected["CURRENTLEVEL"] = 2;
    expected["PICTUREX"] = 1;
    expected["SOUND"] = 0;
    expected["VIBRATION"] = 0;
    expected["TUTORIAL"] = 1;
    EXPECT_EQ(stored(firstRun), expected);
}

TEST_F(ProgressionSaverTest, ShowButtonsFollowsTheLevelOfSlotZero) {
    openLevel();
    // Button 0 keeps whatever state it has while the others are locked.
    object("Upgrade0").setActive(false);
    struct Case {
        int level;
        bool others;
        bool first;
    };
    // The cases run in order on one scene. Button 0 stays off until level 4 switches it on, and is
    // still on when the last case goes back to level 1 and hides the others.
    const Case cases[] = {
        {1, false, false}, {3, false, false}, {4, true, true}, {9, true, true}, {1, false, true}};
    for (const Case& c : cases) {
        prefs().set("BLADESIZE", c.level);
        saver().showButtons();
        EXPECT_EQ(active("Upgrade1"), c.others) << "level " << c.level;
        EXPECT_EQ(active("Upgrade2"), c.others) << "level " << c.level;
        EXPECT_EQ(active("Upgrade0"), c.first) << "level " << c.level;
    }
}

TEST_F(ProgressionSaverTest, TheTutorialHintIsTriggeredOncePerInstallation) {
    openLevel();
    GameObject& hint = object("Tutorial");
    // 3 is the highest level that does not trigger the hint.
    prefs().set("BLADESIZE", 3);
    step();
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(prefs().get("TUTORIAL"), 0);

    prefs().set("BLADESIZE", 4);
    step();
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(prefs().get("TUTORIAL"), 1);

    UiManager::instance->tutorialShowHide(false); // as a tap does
    // Slot 0 is still at 4 in these frames, so it is the stored TUTORIAL of 1 that holds the
    // trigger back.
    simulate(1.0f);
    EXPECT_FALSE(hint.activeSelf()) << "the trigger does not fire again";

    // A later scene start shows the hint from the starting values while slot 0 stays above 3.
    engine().scenes().request(0);
    // The first step replaces the scene, the second is the new scene's first frame.
    step();
    step();
    // Looked up anew, since `hint` refers to an object of the replaced scene.
    EXPECT_TRUE(object("Tutorial").activeSelf());
}

TEST_F(ProgressionSaverTest, TheSdksStartOnCreationAndAgainOnTheFirstFrame) {
    engine().scenes().open(0);
    // Counted before any step, so this start belongs to creation and the second one to the first
    // frame.
    EXPECT_EQ(analytics_->initialisations, 1);
    EXPECT_EQ(social_->initialisations(), 1);
    step();
    EXPECT_EQ(analytics_->initialisations, 2);
    EXPECT_EQ(social_->initialisations(), 2);
}

TEST_F(ProgressionSaverTest, WithoutPicturesInTheSceneThePictureIndexStaysAtZero) {
    openLevel();
    // Destroyed at once, without waiting for a frame, so the call below finds no picture count to
    // wrap by. The level must advance all the same.
    engine().world().destroyImmediate(*PictureData::instance);
    saver().updateGameProgress();
    EXPECT_EQ(prefs().get("PICTUREX"), 0);
    EXPECT_EQ(prefs().get("CURRENTLEVEL"), 2);
}
