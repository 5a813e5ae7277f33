// Colliders and rigid bodies in a host that has a World but no Physics, or one whose Physics is
// made after its objects or goes before them: nothing crashes, a later Physics takes on what
// exists, and asking for a missing service throws an error naming it.

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MissingServiceError.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace platform;

namespace {

/// A static box at the origin and a falling one above it, made while no Physics exists.
void addBoxes(World& world) {
    world.createObject("Ground")->addComponent<BoxCollider>()->setSize({2, 1, 2});
    GameObject* falling = world.createObject("Falling");
    falling->transform().setLocalPosition({0, 3, 0});
    falling->addComponent<BoxCollider>();
    falling->addComponent<RigidBody>();
}

} // namespace

TEST(ServiceLifetime, CollidersWorkInAWorldWithoutPhysics) {
    Log log;
    World world(log, 1, true);
    addBoxes(world);
    GameObject* ground = world.find("Ground");
    ground->getComponent<BoxCollider>()->setSize({4, 1, 4});
    ground->getComponent<BoxCollider>()->setEnabled(false);
    world.destroyImmediate(*world.find("Falling"));
    EXPECT_FALSE(Physics::exists());
    EXPECT_THAT([] { Physics::current(); },
                ::testing::ThrowsMessage<MissingServiceError>(::testing::HasSubstr("Physics")));
}

TEST(ServiceLifetime, PhysicsMadeAfterTheObjectsTakesThemOnAndMayGoFirst) {
    Log log;
    World world(log, 1, true);
    addBoxes(world);
    auto physics = std::make_unique<Physics>();
    std::optional<LinecastHit> hit = physics->linecast({0, -5, 0}, {0, 5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Ground");
    for (int i = 0; i < 50; ++i)
        physics->step();
    EXPECT_LT(world.find("Falling")->getComponent<RigidBody>()->position().y, 3.0f)
        << "the body fell";

    physics.reset();
    // The objects outlive the physics world: changing and destroying them touches nothing of it.
    world.find("Falling")->getComponent<RigidBody>()->setVelocity({1, 0, 0});
    world.find("Ground")->getComponent<BoxCollider>()->setSize({1, 1, 1});
    world.destroyImmediate(*world.find("Falling"));
}

TEST(ServiceLifetime, MissingWorldIsAnErrorNamingIt) {
    EXPECT_THAT([] { World::current(); },
                ::testing::ThrowsMessage<MissingServiceError>(::testing::HasSubstr("World")));
}
