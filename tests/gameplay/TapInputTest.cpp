/*
 * Plays the painting scene through simulated mouse and touch input and watches what each press
 * does to the world's time scale. A press on the open scene raises the scale towards 2 and hides
 * the tutorial hint, while a press on an upgrade button buys a level and leaves both alone. The
 * tests set up a known state, inject input, run frames and then compare the scale, the hint and
 * the upgrade level.
 */
#include "gameplay/PaintingFixture.h"

#include "gameplay/painting/TapInput.h"
#include "progression/UpgradeButton.h"

using game::TapInput;

class TapInputTest : public PaintingFixture {
protected:
    float timeScale() { return engine().world().time().timeScale(); }
    /// A point of the scene with no UI element over it.
    static constexpr Vec2 scenePoint{540.0f, 1050.0f};
    // Dereferences the lookup without a check, so the scene has to be open before this is called.
    TapInput& tapInput() { return *object("Managers").getComponent<TapInput>(); }
};

TEST_F(TapInputTest, ATapSpeedsTimeTowardsTwoAndItRelaxesAfterTheCoolDown) {
    open();
    simulate(3.0f);
    GameObject& hint = object("Tutorial");
    hint.setActive(true);
    engine().input().tap(scenePoint);
    step();
    EXPECT_NEAR(timeScale(), 1.0f + 1.0f / 3.0f, 1e-3f);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_FLOAT_EQ(tapInput().currentTimeScale, timeScale());
    // Ten more taps, two frames apart, bring the scale close to its ceiling. The exact value is
    // left open, so the checks below give a range and the value reached is kept in `raised` for
    // the cool-down check.
    for (int i = 0; i < 10; ++i) {
        engine().input().tap(scenePoint);
        simulate(2 * frame);
    }
    EXPECT_GT(timeScale(), 1.9f);
    EXPECT_LE(timeScale(), 2.0f);
    float raised = timeScale();
    simulate(0.5f); // within the cool-down
    EXPECT_FLOAT_EQ(timeScale(), raised);
    simulate(1.5f); // two seconds of game time have passed since the last tap
    EXPECT_LT(timeScale(), 1.1f);
}

TEST_F(TapInputTest, HoldingThePointerDownCountsOnce) {
    open();
    simulate(3.0f);
    // The pointer is never released here. If each frame with the pointer down counted as a tap,
    // the scale would climb past 1.333 during the half second.
    engine().input().pressPointer(scenePoint);
    simulate(0.5f);
    EXPECT_NEAR(timeScale(), 1.0f + 1.0f / 3.0f, 1e-3f);
}

TEST_F(TapInputTest, ATapOnAnUpgradeButtonBuysWithoutSpeedingUp) {
    open();
    runUntilTheConveyorMoves();
    simulate(3.0f);
    GameObject& button = object("Upgrade0");
    auto& upgrade = *button.getComponent<game::UpgradeButton>();
    GameObject& hint = object("Tutorial");
    // The hint is switched on by hand so that its staying on shows the press was not taken as a
    // scene tap.
    hint.setActive(true);
    int level = upgrade.currentLevel;
    engine().input().tap(screenPointOf(button));
    simulate(0.2f);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(upgrade.currentLevel, level + 1) << "the tap reached the button";
}

TEST_F(TapInputTest, OnAPhoneAFingerOnTheSceneSpeedsUpAndOneOnAButtonBuysWithoutIt) {
    // Set before open(), so that whatever reads the platform while the scene starts already sees a
    // phone.
    engine().input().setPlatform(PlatformKind::Phone);
    open();
    runUntilTheConveyorMoves();
    simulate(3.0f);
    GameObject& hint = object("Tutorial");
    hint.setActive(true);

    engine().input().beginTouch(1, scenePoint);
    step();
    EXPECT_NEAR(timeScale(), 1.0f + 1.0f / 3.0f, 1e-3f) << "a touch on the scene is a tap";
    EXPECT_FALSE(hint.activeSelf());
    engine().input().moveTouch(1, scenePoint + Vec2(30.0f, 0.0f));
    simulate(0.2f);
    EXPECT_NEAR(timeScale(), 1.0f + 1.0f / 3.0f, 1e-3f) << "a finger kept down counts once";
    engine().input().endTouch(1, scenePoint);
    simulate(2.5f);
    EXPECT_LT(timeScale(), 1.1f);

    GameObject& button = object("Upgrade0");
    auto& upgrade = *button.getComponent<game::UpgradeButton>();
    int level = upgrade.currentLevel;
    hint.setActive(true);
    // The scale may still be relaxing, as the check above only puts it below 1.1. The button touch
    // is therefore held to not raising it, rather than to exactly 1.
    float before = timeScale();
    engine().input().beginTouch(2, screenPointOf(button));
    step();
    engine().input().endTouch(2, screenPointOf(button));
    simulate(0.2f);
    EXPECT_LE(timeScale(), before) << "a touch on a button is no tap";
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(upgrade.currentLevel, level + 1) << "the touch reached the button";
}
