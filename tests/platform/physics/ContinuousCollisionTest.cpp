// Continuous collision: a fast body that would pass through a thin collider in one step is
// stopped by it when its sweep is on, against boxes and triangle meshes alike; without it,
// the same shot goes through (which is what makes the sweep worth its cost).

#include "platform/physics/PhysicsFixture.h"

#include "platform/mesh/Mesh.h"
#include "platform/physics/MeshCollider.h"

using namespace platform;

namespace {

using ContinuousCollisionTest = PhysicsFixture;

/// Makes `ball` a body shot down at `speed`.
RigidBody* shoot(GameObject* ball, float speed, bool continuous) {
    RigidBody* rigidBody = ball->addComponent<RigidBody>();
    rigidBody->setContinuousCollision(continuous);
    rigidBody->setVelocity({0, -speed, 0});
    return rigidBody;
}

TEST_F(ContinuousCollisionTest, AFastBallStopsOnAThinBoxOnlyWithTheSweep) {
    struct Case {
        float speed;
        bool continuous;
        bool stopped;
    };
    // At 300 units a second the ball moves 6 units a step, through a floor 0.1 thick.
    for (const Case& c : {Case{300, true, true}, Case{300, false, false}, Case{30, true, true},
                          Case{0, true, true}}) {
        engine_.reset();
        SetUp();
        box("Floor", {0, 0, 0}, {20, 0.1f, 20});
        GameObject* ball = sphere("Ball", {0, 5, 0}, 0.1f);
        shoot(ball, c.speed, c.continuous);
        simulate(1.0f);
        EXPECT_EQ(ball->transform().position().y > -0.05f, c.stopped)
            << "speed " << c.speed << (c.continuous ? ", swept" : ", not swept") << ": y "
            << ball->transform().position().y;
    }
}

TEST_F(ContinuousCollisionTest, AFastBallStopsOnATriangleMeshWithTheSweep) {
    auto mesh = std::make_unique<Mesh>();
    const std::vector<Vec3> corners{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    const std::vector<int32_t> triangles{0, 2, 1, 0, 3, 2};
    mesh->setVertices(corners);
    mesh->setTriangles(triangles);
    GameObject* floor = engine().world().createObject("Floor");
    floor->addComponent<MeshCollider>()->setSharedMesh(engine().world().adopt(std::move(mesh)));
    GameObject* ball = sphere("Ball", {0, 5, 0}, 0.1f);
    shoot(ball, 400, true);
    simulate(1.0f);
    EXPECT_GT(ball->transform().position().y, 0.0f);
    EXPECT_LT(ball->transform().position().y, 0.3f);
}

TEST_F(ContinuousCollisionTest, TheSwitchSurvivesABodyRebuild) {
    box("Floor", {0, 0, 0}, {20, 0.1f, 20});
    GameObject* ball = sphere("Ball", {0, 5, 0}, 0.1f);
    RigidBody* rigidBody = shoot(ball, 300, true);
    // Rescaling rebuilds the body; the sweep must come back with it.
    ball->transform().setLocalScale(Vec3(1.5f));
    simulate(1.0f);
    EXPECT_TRUE(rigidBody->continuousCollision());
    EXPECT_GT(ball->transform().position().y, 0.0f);
}

} // namespace
