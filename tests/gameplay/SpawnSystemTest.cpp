/*
 * Exercises the conveyor of loops in the opened scene: the laying out, one loop at a time with
 * nothing moving, then the running row in which a leaving loop is replaced, and last the speeds
 * worked out from a stored upgrade level. The tests reach the spawner through its static instance,
 * which they fetch only after the scene is open. Its state changes while frames are stepped, so
 * each expectation follows a step.
 */
#include "gameplay/PaintingFixture.h"

#include "gameplay/SpawnSystem.h"
#include "gameplay/TheLoop.h"
#include "platform/ui/RectTransform.h"

using game::SpawnSystem;

class SpawnSystemTest : public PaintingFixture {};

TEST_F(SpawnSystemTest, StartUpLaysOutTheLoopsOneByOneThenMovesAndBringsInBladeAndPanel) {
    open();
    step();
    SpawnSystem& spawner = *SpawnSystem::instance;
    Transform& holder = *spawner.spawnLoopsUnder;
    GameObject& blade = object("Blade");
    GameObject& panel = object("UpgradesPanel");
    Vec3 holderStart = holder.position();

    // An entry is added only when the count changes, so with three starting loops the list must
    // read 1, 2, 3. Two loops laid out in one frame would leave a gap in it.
    std::vector<int> counts{holder.childCount()};
    while (!spawner.canMove) {
        EXPECT_FALSE(blade.activeSelf());
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_EQ(holder.position(), holderStart) << "nothing moves while loops are laid out";
        step();
        if (holder.childCount() != counts.back())
            counts.push_back(holder.childCount());
    }
    std::vector<int> oneByOne;
    for (int i = 1; i <= spawner.startingLoopsToSpawn; ++i)
        oneByOne.push_back(i);
    EXPECT_EQ(counts, oneByOne);

    EXPECT_TRUE(blade.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_LT(blade.transform().localScale().x, 1.0f) << "the blade scales in from zero";
    // Read as soon as the panel appears, before the second in which it slides.
    float panelY = panel.transform().position().y;
    simulate(1.0f);
    EXPECT_NEAR(blade.transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_GT(panel.transform().position().y, panelY) << "the panel slides up into place";
    // The row travels towards lower x.
    EXPECT_LT(holder.position().x, holderStart.x);
}

TEST_F(SpawnSystemTest, LoopsAreSpacedAlongXAndALeavingLoopIsReplacedBehindTheLast) {
    open();
    runUntilTheConveyorMoves();
    SpawnSystem& spawner = *SpawnSystem::instance;
    Transform& holder = *spawner.spawnLoopsUnder;
    int loops = holder.childCount();
    for (int i = 1; i < loops; ++i)
        EXPECT_NEAR(holder.child(i)->position().x - holder.child(i - 1)->position().x,
                    spawner.distanceBetweenLoops, 1e-4f);

    // The reference turns false once the loop is destroyed, which ends the wait below. The limit
    // is copied out first because its component goes with the loop.
    Ref<GameObject> first = &holder.child(0)->gameObject();
    float offScreen = first->getComponent<game::TheLoop>()->offScreenPos;
    while (first)
        step();
    EXPECT_EQ(holder.childCount(), loops) << "one replacement per leaving loop";
    Transform& newest = *holder.child(holder.childCount() - 1);
    Transform& before = *holder.child(holder.childCount() - 2);
    EXPECT_EQ(&newest.gameObject(), spawner.lastSpawned.get());
    EXPECT_NEAR(newest.position().x - before.position().x, spawner.distanceBetweenLoops, 0.05f);
    // Loops leave at the low end of x, so a first child still at or beyond the limit shows that no
    // other loop is overdue.
    EXPECT_GE(holder.child(0)->position().x, offScreen);
}

TEST_F(SpawnSystemTest, SpeedFollowsTheSpeedUpgradeUpToItsLimit) {
    open();
    runUntilTheConveyorMoves();
    SpawnSystem& spawner = *SpawnSystem::instance;
    const std::string& name = spawner.speedNameBase->nameOfUpgrade;
    int limit = spawner.speedNameBase->maxLimit;
    // The last two levels must give the same speeds: with a limit of 10, level 15 is used as 10.
    for (int level : {1, 3, limit, limit + 5}) {
        prefs().set(name, level);
        step();
        float used = static_cast<float>(std::min(level, limit));
        EXPECT_FLOAT_EQ(spawner.currentMoveSpeed,
                        spawner.minMoveSpeed + spawner.moveSpeedToIncreasePerUpgrade * used);
        EXPECT_FLOAT_EQ(spawner.currentRotationSpeed,
                        spawner.minRotationSpeed +
                            spawner.rotationSpeedToIncreasePerUpgrade * used);
    }
}
