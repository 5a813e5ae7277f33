// The thrower: a click on open space throws one copy of the template from the camera towards
// the point clicked; a click on a UI button throws nothing.

#include "demo/PrefabThrower.h"
#include "demo/DemoFixture.h"
#include "platform/physics/RigidBody.h"
#include "support/ExpectNear.h"

namespace {

class PrefabThrowerTest : public DemoFixture {
protected:
    // The thrown copies become children of this object, so its child count tells how many are
    // alive.
    Transform& thrower() { return engine().world().find("Thrower")->transform(); }
};

TEST_F(PrefabThrowerTest, AClickOnOpenSpaceThrowsACopyTowardsThePointClicked) {
    start({{"demo", demoScene("Throw", threeViews())}});
    Ray ray = Camera::main()->screenPointToRay(openSpacePoint);
    // Pressing without releasing lets the test look after a single frame, while the copy is still
    // at its launch point. The template has gravity off, so the velocity is still the scene's
    // Speed of 8 along the ray.
    engine().input().pressPointer(openSpacePoint);
    engine().step(frame);
    ASSERT_EQ(thrower().childCount(), 1);
    GameObject& copy = thrower().child(0)->gameObject();
    EXPECT_TRUE(copy.activeInHierarchy());
    expectNear(copy.transform().position(), ray.origin + 0.25f * ray.direction);
    expectNear(copy.getComponent<RigidBody>()->velocity(), ray.direction * 8.0f, 1e-4f);

    engine().input().releasePointer(openSpacePoint);
    engine().step(frame);
    EXPECT_EQ(thrower().childCount(), 1) << "one copy per press";
}

TEST_F(PrefabThrowerTest, AThrownCopyIsGoneTenSecondsLater) {
    start({{"demo", demoScene("Throw", threeViews())}});
    click(openSpacePoint);
    // The copy's age is now about half a second short of its lifetime; one more second takes it
    // past the end.
    simulate(PrefabThrower::lifetime - 0.5f);
    EXPECT_EQ(thrower().childCount(), 1);
    simulate(1.0f);
    EXPECT_EQ(thrower().childCount(), 0);
}

TEST_F(PrefabThrowerTest, AClickOnAUiButtonThrowsNothing) {
    start({{"demo", demoScene("Throw", threeViews())}});
    click(togglePoint);
    EXPECT_EQ(thrower().childCount(), 0);
    // Slicing starts enabled, so a false state proves that the click did reach the toggle.
    EXPECT_FALSE(controller().ToggleSlicingState()) << "the button took the click";
}

} // namespace
