/*
 * Opens a track scene with five marbles and checks which of them the stored count switches on,
 * where transportUp puts a marble and how it grows there, and how random points fill a box. The
 * count has to be in the store before the scene's first frame, so tests that need another count
 * open the scene through openWithMarbleCount. The calls under test go through MarbleLoop's static
 * instance, once a scene is open.
 */
#include "gameplay/marble/MarbleLoop.h"
#include "gameplay/GameplayFixture.h"

using namespace game;

namespace {

class MarbleLoopTest : public GameplayFixture {
protected:
    /// Opens the track with the marble-count upgrade at `level` (maxLimit 3, five marbles).
    void openWithMarbleCount(int level) {
        // The count is stored between the opening and the first step, because the fixture's own
        // open would already run that frame with the old count.
        engine().scenes().open("track");
        prefs().set("MARBLECOUNT", level);
        step();
    }
    std::vector<bool> activeMarbles() {
        std::vector<bool> active;
        for (int i = 0; i < 5; ++i)
            active.push_back(object("Marble" + std::to_string(i)).activeSelf());
        return active;
    }
};

TEST_F(MarbleLoopTest, TheMarbleCountActivatesTheFirstMarblesUpToTheLimit) {
    struct Case {
        int level;
        std::vector<bool> active;
    };
    // Levels 4 and 100 lie past the limit of 3 and must give the same three marbles as level 3.
    for (const Case& c :
         {Case{1, {true, false, false, false, false}}, Case{2, {true, true, false, false, false}},
          Case{3, {true, true, true, false, false}}, Case{4, {true, true, true, false, false}},
          Case{100, {true, true, true, false, false}}}) {
        restartEngine();
        openWithMarbleCount(c.level);
        EXPECT_EQ(activeMarbles(), c.active) << "marble count " << c.level;
    }
}

TEST_F(MarbleLoopTest, ANewGameActivatesExactlyTheFirstMarble) {
    open("track");
    EXPECT_EQ(prefs().get("MARBLECOUNT"), 1);
    EXPECT_EQ(activeMarbles(), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(MarbleLoopTest, ActivatingAgainDeactivatesNothing) {
    openWithMarbleCount(1);
    // Marble4 lies outside the count of 1, so it stays on only if the call leaves active marbles
    // alone.
    object("Marble4").setActive(true);
    MarbleLoop::instance->enableActivateMarbles();
    EXPECT_EQ(activeMarbles(), (std::vector<bool>{true, false, false, false, true}));
}

TEST_F(MarbleLoopTest, AHolderWithFewerMarblesThanTheCountActivatesAllItHas) {
    openWithMarbleCount(3);
    Transform& holder = object("MarbleHolder").transform();
    // Removal runs from the last child down, so the indices still to come do not shift.
    for (int i = 4; i >= 1; --i)
        engine().world().destroyImmediate(holder.child(i)->gameObject());
    // The opening had switched Marble0 on, so without this the check would pass even if the call
    // did nothing.
    object("Marble0").setActive(false);
    MarbleLoop::instance->enableActivateMarbles();
    EXPECT_TRUE(object("Marble0").activeSelf());
}

TEST_F(MarbleLoopTest, TransportUpPutsTheMarbleInTheDropZoneAtZZero) {
    open("track");
    // The drop zone spans X -2...2, Y 10...12 and Z 4.5...5.5.
    GameObject& marble = object("Marble1");
    for (int i = 0; i < 200; ++i) {
        marble.setActive(false);
        MarbleLoop::instance->transportUp(marble);
        Vec3 p = marble.transform().position();
        ASSERT_GE(p.x, -2.0f);
        ASSERT_LE(p.x, 2.0f);
        ASSERT_GE(p.y, 10.0f);
        ASSERT_LE(p.y, 12.0f);
        // The zone's own Z range does not contain 0, so the drawn Z must be replaced.
        ASSERT_EQ(p.z, 0.0f);
        ASSERT_TRUE(marble.activeSelf());
    }
}

TEST_F(MarbleLoopTest, TransportUpScalesTheMarbleInFromATenthOverHalfASecond) {
    open("track");
    GameObject& marble = object("Marble1");
    MarbleLoop::instance->transportUp(marble);
    EXPECT_FLOAT_EQ(marble.transform().localScale().x, 0.1f);
    simulate(0.25f);
    float halfway = marble.transform().localScale().x;
    // A linear run from 0.1 to 1 would stand at 0.55 here.
    EXPECT_GT(halfway, 0.5f);
    simulate(0.3f);
    EXPECT_EQ(marble.transform().localScale(), Vec3(1.0f));
}

TEST_F(MarbleLoopTest, RandomPointsCoverTheBoxOnEveryAxis) {
    open("track");
    Aabb box = Aabb::fromMinMax({-2, 10, -1}, {2, 12, 3});
    Vec3 low(1e9f);
    Vec3 high(-1e9f);
    for (int i = 0; i < 2000; ++i) {
        Vec3 p = MarbleLoop::RandomPointInBounds(box);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    EXPECT_GE(low.x, -2.0f);
    EXPECT_LE(high.x, 2.0f);
    EXPECT_GE(low.z, -1.0f);
    EXPECT_LE(high.z, 3.0f);
    // Uniform draws come close to every face.
    EXPECT_LT(low.x, -1.9f);
    EXPECT_GT(high.y, 11.95f);
    EXPECT_LT(low.z, -0.9f);
}

TEST_F(MarbleLoopTest, AFlatBoxGivesItsOwnValueOnTheFlatAxis) {
    open("track");
    Vec3 p = MarbleLoop::RandomPointInBounds(Aabb::fromMinMax({1, 5, 7}, {1, 6, 7}));
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.z, 7.0f);
}

} // namespace
