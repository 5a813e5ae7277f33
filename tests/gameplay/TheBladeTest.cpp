/*
 * Ties the blade's upgrade level to its length and to the balls it cuts free. A level stored in
 * the preferences sets the blade's current size, which in turn drives the slicer and the width of
 * the trigger. Free balls placed on the blade's line then show whether the trigger reaches them.
 */
#include "gameplay/PaintingFixture.h"

#include "gameplay/painting/TheBlade.h"
#include "gameplay/painting/TheColorBall.h"
#include "platform/physics/BoxCollider.h"
#include "progression/UpgradeButton.h"

using game::TheBlade;
using game::TheColorBall;

class TheBladeTest : public PaintingFixture {
protected:
    /// A free ball (a copy of a loop's ball, on no loop) put at X = `x` on the blade's line.
    Ref<TheColorBall> probeAt(float x) {
        // Needs the blade's instance, so tests first run until the conveyor moves. Only X varies;
        // Y and Z come from the blade, so a miss can only be due to its length.
        GameObject& model = object("LoopTemplate").transform().child(0)->gameObject();
        Vec3 line = TheBlade::instance->transform().position();
        GameObject* copy =
            engine().scenes().instantiate(model, Vec3(x, line.y, line.z), Quat(1, 0, 0, 0));
        return copy->getComponent<TheColorBall>();
    }
    float triggerHalfLength() {
        // Extents are half sizes, so the result compares directly with a ball's distance along X
        // from a trigger centred on 0.
        return object("BladeTrigger").getComponent<BoxCollider>()->bounds().extents.x;
    }
};

TEST_F(TheBladeTest, ANewGameGivesTheBladeItsFirstLevelLength) {
    open();
    runUntilTheConveyorMoves();
    EXPECT_FLOAT_EQ(TheBlade::instance->bladeCurrentSize, 0.85f);
    EXPECT_FLOAT_EQ(TheBlade::instance->slicerController->Size.x, 0.85f);
}

TEST_F(TheBladeTest, APurchaseWidensTheTriggerSoThatItFreesBallsTheNarrowerBladeMissed) {
    open();
    runUntilTheConveyorMoves();
    simulate(0.5f);
    float narrow = triggerHalfLength();
    float x = narrow + 0.35f; // clear of the ball's radius
    Ref<TheColorBall> missed = probeAt(x);
    simulate(0.1f);
    ASSERT_TRUE(missed);
    EXPECT_FALSE(missed->falling);

    prefs().set("MONEY", 1000);
    auto& button = *object("Upgrade0").getComponent<game::UpgradeButton>();
    // Each purchase adds 0.1 to the length: 0.85 + 3 * 0.1 = 1.15. A frame runs before each press,
    // so the button has had one with the new money before the first.
    for (int purchase = 0; purchase < 3; ++purchase) {
        step();
        button.onPressing();
    }
    simulate(0.5f);
    EXPECT_FLOAT_EQ(TheBlade::instance->bladeCurrentSize, 1.15f);
    EXPECT_GT(triggerHalfLength(), x);
    // A fresh ball at the same X, so the wider trigger is the one difference from the miss above.
    Ref<TheColorBall> freed = probeAt(x);
    simulate(0.1f);
    ASSERT_TRUE(freed);
    EXPECT_TRUE(freed->falling);
}

TEST_F(TheBladeTest, ALevelAboveTheLimitGivesTheLimitsLength) {
    open();
    runUntilTheConveyorMoves();
    TheBlade& blade = *TheBlade::instance;
    const std::string& name = blade.bladeSizeBase->nameOfUpgrade;
    int limit = blade.bladeSizeBase->maxLimit;
    prefs().set(name, limit);
    step();
    float atLimit = blade.bladeCurrentSize;
    // Ten levels past the limit must change nothing, which shows the level is capped before the
    // length is worked out.
    prefs().set(name, limit + 10);
    step();
    EXPECT_FLOAT_EQ(blade.bladeCurrentSize, atLimit);
    EXPECT_FLOAT_EQ(atLimit,
                    blade.minSize + blade.sizeIncreasePerUpgrade * static_cast<float>(limit));
}
