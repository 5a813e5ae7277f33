// The dynamics world decides sleeping and waking as Bullet's own world does, while it skips
// working out islands: a ball resting on a kinematic box keeps the same activation state and
// deactivation timer step by step in both worlds, and so does a ball on a static floor, which
// falls asleep.

#include "platform/physics/bullet/DynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

/// A ball resting on a box, in a world of the given kind.
template <class World>
struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape boxShape{btVector3(2, 0.5f, 2)};
    btSphereShape ballShape{0.5f};
    std::unique_ptr<btRigidBody> box;
    std::unique_ptr<btRigidBody> ball;

    explicit Scene(bool kinematicBox) {
        box = std::make_unique<btRigidBody>(0.0f, nullptr, &boxShape);
        if (kinematicBox) {
            box->setCollisionFlags(box->getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            box->setActivationState(DISABLE_DEACTIVATION);
        }
        btVector3 inertia;
        ballShape.calculateLocalInertia(1.0f, inertia);
        ball = std::make_unique<btRigidBody>(1.0f, nullptr, &ballShape, inertia);
        ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)));
        world.addRigidBody(box.get());
        world.addRigidBody(ball.get());
    }
    ~Scene() {
        world.removeRigidBody(ball.get());
        world.removeRigidBody(box.get());
    }
};

class DynamicsWorldTest : public testing::TestWithParam<bool> {};

TEST_P(DynamicsWorldTest, SleepsAndWakesAsBulletsWorldDoes) {
    const bool kinematicBox = GetParam();
    Scene<btDiscreteDynamicsWorld> bullet(kinematicBox);
    Scene<DynamicsWorld> ours(kinematicBox);
    bool slept = false;
    for (int step = 0; step < 400; ++step) {
        bullet.world.stepSimulation(1.0f / 60.0f, 0);
        ours.world.stepSimulation(1.0f / 60.0f, 0);
        ASSERT_EQ(bullet.ball->getActivationState(), ours.ball->getActivationState())
            << "step " << step;
        ASSERT_EQ(bullet.ball->getDeactivationTime(), ours.ball->getDeactivationTime())
            << "step " << step;
        slept = slept || ours.ball->getActivationState() == ISLAND_SLEEPING;
    }
    // Only the box that does not move keeps the ball awake.
    EXPECT_EQ(slept, !kinematicBox);
}

INSTANTIATE_TEST_SUITE_P(Boxes, DynamicsWorldTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& box) {
                             return std::string(box.param ? "Kinematic" : "Static");
                         });

} // namespace
