/*
 * Watches the painting level's conveyor from its first frame: the loops being laid out, the blade
 * and panel coming in, the replacement of loops that leave, and the speed for each upgrade level.
 * The loops are children of one holder that moves towards lower X and spins, so positions and
 * turns are read from the holder and its children. Except for the start-up test, each test first
 * calls runUntilTheConveyorMoves, because the holder stands still until canMove is set. Expected
 * speeds are computed from the spawner's own fields, so they follow the level's settings.
 */
#include "gameplay/PaintingFixture.h"

#include "gameplay/painting/SpawnSystem.h"
#include "gameplay/painting/TheLoop.h"
#include "platform/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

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

    // The first entry is the count after one frame; it has to be 1 for the list to match the
    // expected 1, 2, 3 and so on.
    std::vector<int> counts{holder.childCount()};
    while (!spawner.canMove) {
        EXPECT_FALSE(blade.activeSelf());
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_EQ(holder.position(), holderStart) << "nothing moves while loops are laid out";
        step();
        // Only changes are recorded, so frames without a new loop add nothing, while two loops in
        // one frame would leave a gap in the list.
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
    // Taken in the frame in which the panel appears, as the low end of its slide.
    float panelY = panel.transform().position().y;
    simulate(1.0f);
    EXPECT_NEAR(blade.transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_GT(panel.transform().position().y, panelY) << "the panel slides up into place";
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

    // The Ref turns empty once the loop is destroyed, which is what ends the wait below; a plain
    // pointer could not tell.
    Ref<GameObject> first = &holder.child(0)->gameObject();
    float offScreen = first->getComponent<game::TheLoop>()->offScreenPos;
    while (first)
        step();
    EXPECT_EQ(holder.childCount(), loops) << "one replacement per leaving loop";
    Transform& newest = *holder.child(holder.childCount() - 1);
    Transform& before = *holder.child(holder.childCount() - 2);
    EXPECT_EQ(&newest.gameObject(), spawner.lastSpawned.get());
    // The tolerance is wider than the 1e-4 for the starting loops, since this loop was added while
    // the conveyor was running.
    EXPECT_NEAR(newest.position().x - before.position().x, spawner.distanceBetweenLoops, 0.05f);
    EXPECT_GE(holder.child(0)->position().x, offScreen);
}

TEST_F(SpawnSystemTest, SpeedFollowsTheSpeedUpgradeUpToItsLimit) {
    open();
    runUntilTheConveyorMoves();
    SpawnSystem& spawner = *SpawnSystem::instance;
    const std::string& name = spawner.speedNameBase->nameOfUpgrade;
    int limit = spawner.speedNameBase->maxLimit;
    // The last level lies five past the limit and must give the same speeds as the limit itself.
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

namespace {

/// Degrees between two orientations.
float degreesBetween(Quat a, Quat b) {
    // A quaternion and its negative are the same orientation, hence the absolute value. Rounding
    // can lift the product of equal orientations just above 1, where acos would give NaN, hence
    // the cap.
    float cosine = std::min(1.0f, std::abs(glm::dot(a, b)));
    // The dot product is the cosine of half the angle: orientations 60 degrees apart give about
    // 0.866, whose acos is 30 degrees, doubled to 60.
    return glm::degrees(2.0f * std::acos(cosine));
}

} // namespace

TEST_F(SpawnSystemTest, TheConveyorRunsAndSpinsFasterWithEachSpeedLevelUpToTheLimit) {
    open();
    runUntilTheConveyorMoves();
    SpawnSystem& spawner = *SpawnSystem::instance;
    Transform& holder = *spawner.spawnLoopsUnder;
    Transform& pipe = spawner.pipe->transform();
    Transform& loop = *holder.child(0);
    const std::string& name = spawner.speedNameBase->nameOfUpgrade;
    int limit = spawner.speedNameBase->maxLimit;
    // Levels 1, 2 and 3 must all lie within the limit, or the comparisons at the end would not see
    // the speed rise.
    ASSERT_GE(limit, 3);
    struct Seen {
        float metresPerSecond;
        float holderDegreesPerSecond;
        float pipeDegreesPerSecond;
        float loopDegreesPerSecond;
    };
    // Six frames are 0.1 s. degreesBetween returns at most 180, so the turn within one watch has
    // to stay below half a circle to be measured correctly.
    constexpr int frames = 6;
    constexpr float seconds = frames * frame;
    auto watch = [&](int level) {
        prefs().set(name, level);
        step(); // the new level reaches the conveyor
        float x = holder.position().x;
        Quat holderTurn = holder.rotation(), pipeTurn = pipe.rotation(), loopTurn = loop.rotation();
        for (int i = 0; i < frames; ++i)
            step();
        // The holder moves towards lower X, so start minus end gives a positive speed.
        return Seen{(x - holder.position().x) / seconds,
                    degreesBetween(holderTurn, holder.rotation()) / seconds,
                    degreesBetween(pipeTurn, pipe.rotation()) / seconds,
                    degreesBetween(loopTurn, loop.rotation()) / seconds};
    };
    std::vector<int> levels{1, 2, 3, limit, limit + 5};
    std::vector<Seen> seen;
    for (int level : levels)
        seen.push_back(watch(level));
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(levels[i]));
        float used = static_cast<float>(std::min(levels[i], limit));
        EXPECT_NEAR(seen[i].metresPerSecond,
                    spawner.minMoveSpeed + spawner.moveSpeedToIncreasePerUpgrade * used, 1e-2f);
        float spin = spawner.minRotationSpeed + spawner.rotationSpeedToIncreasePerUpgrade * used;
        EXPECT_NEAR(seen[i].holderDegreesPerSecond, spin, 0.5f);
        EXPECT_NEAR(seen[i].pipeDegreesPerSecond, spin, 0.5f);
        EXPECT_NEAR(seen[i].loopDegreesPerSecond, spin, 0.5f) << "the loops turn with the holder";
    }
    // Entries 0 to 2 are levels 1 to 3, where the speed must rise; entries 3 and 4 are the limit
    // and five past it, where it must not.
    EXPECT_GT(seen[1].metresPerSecond, seen[0].metresPerSecond);
    EXPECT_GT(seen[2].metresPerSecond, seen[1].metresPerSecond);
    EXPECT_NEAR(seen[4].metresPerSecond, seen[3].metresPerSecond, 1e-3f) << "capped at the limit";
}
