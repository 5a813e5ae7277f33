// Structural changes reach physics in batches: what one frame or one batch changes is rebuilt
// in one pass over the bodies, yet a query, a step or a rigid body pushed inside a batch sees
// the world as it is.

#include "platform/core/ChangeBatch.h"
#include "platform/physics/PhysicsFixture.h"

using namespace platform;

namespace {

using RebuildBatchTest = PhysicsFixture;

TEST_F(RebuildBatchTest, BallsDestroyedInOneFrameAreRebuiltInOnePass) {
    box("Floor", {0, 0, 0}, {20, 1, 20});
    std::vector<GameObject*> balls;
    for (int i = 0; i < 10; ++i) {
        balls.push_back(sphere("Ball", {static_cast<float>(i) - 5.0f, 3, 0}, 0.3f));
        body(balls.back());
    }
    engine().step(frame);
    long before = physics().rebuildPasses();
    for (GameObject* ball : balls)
        engine().world().destroy(*ball);
    engine().step(frame);
    EXPECT_EQ(physics().rebuildPasses() - before, 1);
    EXPECT_FALSE(physics().linecast({-5, 10, 0}, {-5, 1, 0}).has_value()) << "the balls are gone";
}

TEST_F(RebuildBatchTest, ALinecastInsideABatchSeesTheCollidersMadeInIt) {
    ChangeBatch batch;
    box("Wall", {0, 0, 0}, {1, 4, 4});
    std::optional<LinecastHit> hit = physics().linecast({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit->point.x, -0.5f, 1e-3f);
}

TEST_F(RebuildBatchTest, ARigidBodyMadeInsideABatchTakesAnImpulseAtOnce) {
    {
        ChangeBatch batch;
        GameObject* ball = sphere("Ball", {0, 0, 0}, 0.5f);
        RigidBody* rigidBody = body(ball);
        rigidBody->setUseGravity(false);
        rigidBody->addForce({2, 0, 0}, ForceMode::Impulse);
        EXPECT_NEAR(rigidBody->velocity().x, 2.0f, 1e-4f);
    }
    simulate(0.5f);
    EXPECT_NEAR(engine().world().find("Ball")->transform().position().x, 1.0f, 0.05f);
}

TEST_F(RebuildBatchTest, ABoxTakesCentreAndSizeInOneRebuild) {
    GameObject* wall = box("Wall", {0, 0, 0}, {1, 1, 1});
    long before = physics().rebuildPasses();
    wall->getComponent<BoxCollider>()->setBox({2, 0, 0}, {2, 4, 4});
    EXPECT_EQ(physics().rebuildPasses() - before, 1);
    std::optional<LinecastHit> hit = physics().linecast({-5, 1.5f, 0}, {5, 1.5f, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.x, 1.0f, 1e-3f);
}

} // namespace
