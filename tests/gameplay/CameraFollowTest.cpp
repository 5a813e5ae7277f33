/*
 * Follows a rig and its target through the "track" scene to check the offset, the speed limit and
 * the switch for following. Each test moves the target, lets time pass and compares the rig's
 * position with the target's position less the offset.
 */
#include "gameplay/marble/CameraFollow.h"
#include "gameplay/GameplayFixture.h"

using namespace game;

namespace {

// The rig starts at the origin, 10 units behind its target, following at 5 units a second.
class CameraFollowTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        open("track");
    }
    Transform& rig() { return object("Rig").transform(); }
    Transform& target() { return object("Followed").transform(); }
};

TEST_F(CameraFollowTest, TakesTheOffsetOnItsFirstFrame) {
    EXPECT_EQ(CameraFollow::instance.get(), &get<CameraFollow>("Rig"));
    EXPECT_EQ(get<CameraFollow>("Rig").offset, Vec3(0, 0, 10));
    simulate(1.0f);
    EXPECT_EQ(rig().position(), Vec3(0.0f));
}

TEST_F(CameraFollowTest, ClosesAOneUnitJumpWithinAFifthOfASecondAndHoldsTheOffset) {
    // The target moves only in x, so the goal is (1, 0, 0), and 0.1 s at 5 units a second covers
    // half the way.
    target().setPosition({1, 0, 10});
    simulate(0.1f);
    EXPECT_NEAR(rig().position().x, 0.5f, 1e-4f) << "at most 5 units a second";
    simulate(0.1f);
    EXPECT_NEAR(rig().position().x, 1.0f, 1e-5f);
    simulate(1.0f);
    EXPECT_EQ(rig().position(), Vec3(1, 0, 0)) << "never past the goal";
    EXPECT_EQ(target().position() - rig().position(), Vec3(0, 0, 10));
}

TEST_F(CameraFollowTest, StandsStillWhileFollowingIsOffUntilItIsTurnedOnAgain) {
    auto& follow = get<CameraFollow>("Rig");
    follow.canFollow = false;
    target().setPosition({0, 2, 10});
    simulate(1.0f);
    EXPECT_EQ(rig().position(), Vec3(0.0f));
    // The call only turns following back on here: the rig goes to the target less the offset, (0,
    // 2, 0), and not to the point passed in.
    follow.MoveCameraTONewPos({7, 7});
    simulate(1.0f);
    EXPECT_EQ(rig().position(), Vec3(0, 2, 0));
}

} // namespace
