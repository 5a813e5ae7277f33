/*
 * Presses the upgrade buttons of a running level and checks the purchase in the store, the
 * listeners that hear of it, and what the player sees and feels. A press changes the store at
 * once, but the button's own texts and colours follow two frames later, so tests call settle()
 * between a change and a look at them. Slot 0, stored under the BLADESIZE keys, serves most tests,
 * because the other buttons stay hidden until its level reaches 4. Effects are counted as copies
 * of template objects among the scene's roots.
 */
#include "progression/UpgradeButton.h"
#include "progression/LevelFixture.h"

#include "platform/ui/Outline.h"
#include "progression/ProgressionSaver.h"
#include "progression/UiManager.h"
#include "progression/UpgradeListeners.h"

#include <limits>
#include <map>

using namespace game;

namespace {

// The ceiling at which stored levels, prices and money stop.
constexpr int32_t largest = std::numeric_limits<int32_t>::max();
// A button the player can afford has this label colour and `outlineColor` round it; one that costs
// too much has `disabledColor` and a black outline.
const Rgba activeColor{0, 1, 0, 1};
const Rgba disabledColor{0.5f, 0.5f, 0.5f, 1};
const Rgba outlineColor{1, 1, 0, 1};
const Rgba black{0, 0, 0, 1};

class UpgradeButtonTest : public LevelFixture {
protected:
    // The base has to set up the engine before the level can be opened.
    void SetUp() override {
        LevelFixture::SetUp();
        openLevel();
    }
    /// Slides the upgrades panel in and lets the buttons show the store.
    void showPanel() {
        UiManager::instance->showUI();
        settle();
    }
    /// Two frames: the buttons refresh their cache, then show it.
    void settle() {
        step();
        step();
    }
    static std::string name(int i) { return "Upgrade" + std::to_string(i); }
    void press(int i) { get<Button>(name(i)).click(); }
    std::string price(int i) { return get<Text>(name(i) + "Price").text; }
    std::string level(int i) { return get<Text>(name(i) + "Level").text; }
    Rgba label(int i) { return get<Image>(name(i) + "Label").color; }
    Rgba outline(int i) { return get<Outline>(name(i)).effectColor; }
    /// Root objects called `name`: a template and its copies.
    int copies(const std::string& name, bool activeOnly) {
        int count = 0;
        // A copy bears its template's name unchanged, so the name alone finds both. Objects below
        // a root are not counted.
        for (GameObject* root : engine().world().roots())
            count += root->name() == name && (!activeOnly || root->activeSelf());
        return count;
    }
    // The four keys that a purchase in slot 0 changes; two equal snapshots show that nothing was
    // bought.
    std::map<std::string, int32_t> snapshot() {
        std::map<std::string, int32_t> values;
        for (const char* key : {"MONEY", "BLADESIZE", "BLADESIZEPRICE", "BLADESIZELEVEL"})
            values[key] = prefs().get(key);
        return values;
    }
    // Sets both level keys alike, as a purchase leaves them. They have different readers: the
    // button's text shows BLADESIZELEVEL, while BLADESIZE decides on the finger, the other buttons
    // and the hint.
    void setBlade(int32_t level, int32_t price, int32_t money) {
        prefs().set("BLADESIZE", level);
        prefs().set("BLADESIZELEVEL", level);
        prefs().set("BLADESIZEPRICE", price);
        prefs().set("MONEY", money);
    }
};

} // namespace

TEST_F(UpgradeButtonTest, ThePriceRisesByTheFactorTimesTheLevelAtEachPurchase) {
    showPanel();
    prefs().set("MONEY", 100000);
    // Each purchase adds 10 times the level held before it: 10 + 10 × 1 = 20, 20 + 10 × 2 = 40, 40
    // + 10 × 3 = 70, 70 + 10 × 4 = 110.
    const std::pair<const char*, const char*> shown[] = {{"$10", "Lvl. 1"},
                                                         {"$20", "Lvl. 2"},
                                                         {"$40", "Lvl. 3"},
                                                         {"$70", "Lvl. 4"},
                                                         {"$110", "Lvl. 5"}};
    for (auto [priceShown, levelShown] : shown) {
        // Lets the button show the result of the previous press before its texts are read.
        settle();
        EXPECT_EQ(price(0), priceShown);
        EXPECT_EQ(level(0), levelShown);
        press(0);
    }
    EXPECT_EQ(prefs().get("BLADESIZEPRICE"), 160) << "10 + 10 × 6 × 5 / 2";
    EXPECT_EQ(prefs().get("BLADESIZE"), 6);
    // The five prices shown add up to 250, so each purchase is paid at the price before its rise.
    EXPECT_EQ(prefs().get("MONEY"), 100000 - 10 - 20 - 40 - 70 - 110);
}

TEST_F(UpgradeButtonTest, EqualMoneyBuysAndTheButtonThenShowsItCannotAffordMore) {
    showPanel();
    // Price and money are both 20, the least amount that still buys.
    setBlade(2, 20, 20);
    settle();
    EXPECT_EQ(label(0), activeColor);
    EXPECT_EQ(outline(0), outlineColor);

    press(0);
    EXPECT_EQ(prefs().get("MONEY"), 0);
    // 20 + 10 × 2: the factor is multiplied by the level before the purchase, not by the new level
    // 3.
    EXPECT_EQ(prefs().get("BLADESIZEPRICE"), 40);
    EXPECT_EQ(prefs().get("BLADESIZE"), 3);
    EXPECT_EQ(prefs().get("BLADESIZELEVEL"), 3);
    // The money counter is up to date right after the press, unlike the button's own texts, which
    // are checked after settle().
    EXPECT_EQ(get<Text>("MoneyCounter").text, "$0");
    EXPECT_EQ(copies("Bought", true), 1);
    EXPECT_EQ(haptics_->mediumImpacts(), 1);
    step();
    EXPECT_NE(object("Upgrade0").transform().localScale(), Vec3(1.0f)) << "the press punches it";

    settle();
    EXPECT_EQ(price(0), "$40");
    EXPECT_EQ(level(0), "Lvl. 3");
    EXPECT_EQ(label(0), disabledColor);
    EXPECT_EQ(outline(0), black);
    simulate(0.5f);
    EXPECT_EQ(copies("Bought", false), 1) << "the effect's copy is gone after 0.5 s";
    EXPECT_EQ(object("Upgrade0").transform().localScale(), Vec3(1.0f));
}

TEST_F(UpgradeButtonTest, ShortMoneyShakesTheButtonAndChangesNothing) {
    showPanel();
    // One short of the price of 20.
    setBlade(2, 20, 19);
    settle();
    auto before = snapshot();

    press(0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(copies("Refused", false), 3) << "the template and two copies";
    EXPECT_EQ(copies("Refused", true), 1) << "one copy keeps the template's inactive state";
    EXPECT_EQ(copies("Bought", false), 1);
    EXPECT_EQ(haptics_->mediumImpacts(), 1) << "the haptic is still requested";
    step();
    EXPECT_NE(object("Upgrade0").transform().localRotation(), Quat(1, 0, 0, 0)) << "a shake";

    // Gives the effects time to end; the store is compared again afterwards, so a late change
    // would be noticed too.
    simulate(0.5f);
    EXPECT_EQ(copies("Refused", false), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(label(0), disabledColor);
}

TEST_F(UpgradeButtonTest, APurchaseNotifiesTheListenerOfItsSlotOnly) {
    // Level 4 is the lowest at which buttons 1 and 2 are shown, and the loop below presses all
    // three.
    prefs().set("BLADESIZE", 4);
    prefs().set("MONEY", 100000);
    // Reads the level from the store, so it has to come after the write above.
    ProgressionSaver::instance->showButtons();
    showPanel();
    std::vector<int> heard;
    GameObject* blade = engine().world().createObject("BladeStandIn");
    GameObject* spawner = engine().world().createObject("SpawnerStandIn");
    // The listener is tied to this object: once `blade` is destroyed further down, a press of
    // button 0 calls nothing.
    UpgradeListeners::listen(0, blade->transform(), [&] { heard.push_back(0); });
    UpgradeListeners::listen(1, spawner->transform(), [&] { heard.push_back(1); });

    // Slot 2 has no listener at all, so its purchase must leave `heard` empty.
    const std::pair<int, std::vector<int>> cases[] = {{0, {0}}, {1, {1}}, {2, {}}};
    for (const auto& [button, expected] : cases) {
        heard.clear();
        press(button);
        EXPECT_EQ(heard, expected) << "button " << button;
        settle();
    }

    // Without a live listener (a scene without a blade) a purchase notifies nothing.
    engine().world().destroyImmediate(*blade);
    heard.clear();
    press(0);
    EXPECT_TRUE(heard.empty());
    // 4 at the start, one purchase in the loop and one after the listener was gone.
    EXPECT_EQ(prefs().get("BLADESIZE"), 6) << "the purchase itself goes through";
}

TEST_F(UpgradeButtonTest, ANewerListenerOfASlotTakesThePlaceOfTheOlder) {
    showPanel();
    prefs().set("MONEY", 1000);
    std::vector<std::string> heard;
    GameObject* first = engine().world().createObject("First");
    GameObject* second = engine().world().createObject("Second");
    UpgradeListeners::listen(0, first->transform(), [&] { heard.push_back("first"); });
    // Both objects are still alive, so it is the later registration that silences the first, not
    // the loss of its owner.
    UpgradeListeners::listen(0, second->transform(), [&] { heard.push_back("second"); });
    settle();
    press(0);
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST_F(UpgradeButtonTest, TheFingerPointsOnTheFirstLevelUntilTheFirstPurchase) {
    struct Case {
        int currentLevel;
        int upgradeLevel;
        bool shown;
    };
    // The finger needs both the first game level and an upgrade level of at most 1; 0 counts as
    // not yet bought.
    const Case cases[] = {{1, 1, true}, {1, 0, true}, {2, 1, false}, {1, 2, false}};
    for (const Case& c : cases) {
        // A fresh scene for each case, so that a finger shown by an earlier case cannot carry
        // over.
        engine().scenes().open(0);
        prefs().set("CURRENTLEVEL", c.currentLevel);
        prefs().set("BLADESIZE", c.upgradeLevel);
        showPanel();
        EXPECT_EQ(object("Upgrade0Finger").activeSelf(), c.shown)
            << "level " << c.currentLevel << ", upgrade level " << c.upgradeLevel;
        EXPECT_FALSE(object("Upgrade1Finger").activeSelf()) << "index 0 never points";
    }
    engine().scenes().open(0);
    prefs().set("CURRENTLEVEL", 1);
    prefs().set("BLADESIZE", 1);
    showPanel();
    press(0);
    // No frame has passed since the press, so the purchase itself hides the finger.
    EXPECT_FALSE(object("Upgrade0Finger").activeSelf());
}

TEST_F(UpgradeButtonTest, ReachingLevelFourShowsEveryButtonAndTheTutorialHintOnce) {
    showPanel();
    prefs().set("MONEY", 100000);
    // Three purchases lead from level 1 to 4 and cost 10 + 20 + 40 = 70. The checks at the head of
    // each round cover levels 1, 2 and 3, where nothing may be shown yet.
    for (int purchase = 1; purchase <= 3; ++purchase) {
        EXPECT_FALSE(object("Upgrade1").activeSelf()) << "before purchase " << purchase;
        EXPECT_FALSE(object("Tutorial").activeSelf());
        press(0);
        // The hint's trigger looks at the level once per frame, so each purchase needs a step.
        step();
    }
    EXPECT_TRUE(object("Upgrade1").activeSelf());
    EXPECT_TRUE(object("Upgrade2").activeSelf());
    EXPECT_TRUE(object("Tutorial").activeSelf());
    EXPECT_EQ(prefs().get("TUTORIAL"), 1);

    // Completing the level puts slot 0 back to level 1, and showButtons() then hides the other two
    // again while button 0 stays.
    ProgressionSaver::instance->updateGameProgress();
    ProgressionSaver::instance->showButtons();
    EXPECT_TRUE(object("Upgrade0").activeSelf());
    EXPECT_FALSE(object("Upgrade1").activeSelf());
    EXPECT_FALSE(object("Upgrade2").activeSelf());
}

TEST_F(UpgradeButtonTest, LevelsAndPricesSaturateInsteadOfWrapping) {
    showPanel();
    // Level + 1 and price + 10 × level would both leave the int32_t range, so they stay at the
    // maximum. The money pays the old price: largest - (largest - 5) = 5.
    setBlade(largest, largest - 5, largest);
    settle();
    press(0);
    EXPECT_EQ(prefs().get("BLADESIZE"), largest);
    EXPECT_EQ(prefs().get("BLADESIZELEVEL"), largest);
    EXPECT_EQ(prefs().get("BLADESIZEPRICE"), largest);
    EXPECT_EQ(prefs().get("MONEY"), 5);

    settle();
    EXPECT_EQ(price(0), "$2.14B");
    EXPECT_EQ(level(0), "Lvl. 2.14B");
    // Changes the displayed level alone, to show that it is shortened like an amount of money, but
    // without the dollar sign.
    prefs().set("BLADESIZELEVEL", 1500);
    settle();
    EXPECT_EQ(level(0), "Lvl. 1.5K");
}
