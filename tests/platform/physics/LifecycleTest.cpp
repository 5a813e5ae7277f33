// Bodies and colliders join and leave the world with their components: destroyed or disabled
// ones no longer collide, changes made inside contact hooks wait for the step to end, mesh
// colliders take a new mesh at once, and the authored fields survive a copy.

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsFixture.h"

using namespace platform;

namespace {

using LifecycleTest = PhysicsFixture;

// The ball's lowest point starts at 2.5 and the blocker's top is at 1.6, a fall of 0.9 that takes
// about 0.43 s, so the first 0.5 s is just long enough for them to meet. Each later stage removes
// whatever holds the ball up and checks that it drops to the next thing below.
TEST_F(LifecycleTest, DestroyedBodyNoLongerCollides) {
    GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* ball = sphere("Ball", {0, 3, 0}, 0.5f);
    body(ball);
    GameObject* blocker = box("Blocker", {0, 1.5f, 0}, {1, 0.2f, 1});
    body(blocker, true);
    simulate(0.5f);
    ASSERT_EQ(log(ball).collisions, std::vector<std::string>{"Blocker"});

    engine().world().destroy(*blocker);
    simulate(1.0f);
    EXPECT_EQ(log(ball).collisions, (std::vector<std::string>{"Blocker", "Floor"}));

    engine().world().destroy(*floor);
    simulate(1.0f);
    // With nothing left underneath, a second of free fall covers nearly 5 units, so -1 is passed
    // by a wide margin.
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

/// Destroys, inside its collision hook, its own object and the other object's rigid body.
class Breaker : public Component {
public:
    DECLARE_COMPONENT()

    void onCollisionEnter(const Collision& collision) override {
        // Counted before anything is destroyed, so a hit registers even though the component goes
        // away with its object.
        ++hits;
        Engine& engine = Engine::current();
        // The other side must carry a rigid body, since the pointer is dereferenced unchecked; in
        // the test below both balls have one.
        engine.world().destroyImmediate(*collision.rigidBody);
        // Its own object goes last, so nothing in the hook touches the component afterwards.
        engine.world().destroyImmediate(gameObject());
    }
    // Static, because the test reads the count after the Breaker itself is gone. It therefore
    // outlives a test and has to be reset at the start of each use.
    static inline int hits = 0;
};

const ComponentKind& Breaker::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Breaker>("Breaker");
    return kind;
}

// Both balls start at the same height with equal radii, so they reach the glass together, and 3
// units of spacing keeps them from touching each other.
TEST_F(LifecycleTest, DestructionInsideAContactHookWaitsForTheStepToEnd) {
    Breaker::hits = 0;
    GameObject* glass = box("Glass", {0, 0, 0}, {10, 1, 10});
    glass->addComponent<Breaker>();
    GameObject* ball = sphere("Ball", {0, 2, 0}, 0.5f);
    body(ball);
    GameObject* other = sphere("Other", {3, 2, 0}, 0.5f);
    body(other);

    simulate(2.0f);

    // Both balls land in the same step; whichever contact is delivered first breaks the glass,
    // and the other ball's hook no longer runs: it falls through where the glass was.
    EXPECT_EQ(Breaker::hits, 1);
    EXPECT_EQ(engine().world().find("Glass"), nullptr);
    // Which contact comes first is not fixed, so the roles are worked out from the result: the
    // ball that lost its rigid body is the one whose contact ran the hook.
    bool ballBroke = ball->getComponent<RigidBody>() == nullptr;
    GameObject* breaking = ballBroke ? ball : other;
    GameObject* falling = ballBroke ? other : ball;
    EXPECT_EQ(breaking->getComponent<RigidBody>(), nullptr);
    // Without a body nothing moves this ball any more, so it stays near its landing height of 1
    // while the other keeps falling.
    EXPECT_GT(breaking->transform().position().y, 0.5f);
    EXPECT_NE(falling->getComponent<RigidBody>(), nullptr);
    EXPECT_LT(falling->transform().position().y, -1.0f);
}

TEST_F(LifecycleTest, DeactivatedObjectLeavesTheWorldAndComesBackWhereItStands) {
    GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* ball = sphere("Ball", {0, 3, 0}, 0.5f);
    body(ball);
    simulate(2.0f);
    ball->setActive(false);
    // Moved while inactive: the exact comparison after a second shows that physics neither drops
    // the ball nor writes an old position back.
    ball->transform().setPosition({0, 10, 0});
    simulate(1.0f);
    EXPECT_EQ(ball->transform().position(), Vec3(0, 10, 0));

    ball->setActive(true);
    simulate(3.0f);

    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
    // Coming back counts as a fresh contact, so each side logs the other twice, once per landing.
    EXPECT_EQ(log(ball).collisions, (std::vector<std::string>{"Floor", "Floor"}));
    EXPECT_EQ(log(floor).collisions, (std::vector<std::string>{"Ball", "Ball"}));
}

// A flat 10 by 10 square at `height`, wound so that both triangles face up. The first covers the
// half with x > z, the second the half with x < z. The caller owns the mesh and must keep it alive
// while a collider uses it, as setSharedMesh is handed only a raw pointer.
std::unique_ptr<Mesh> quad(float height) {
    auto mesh = std::make_unique<Mesh>();
    std::vector<Vec3> vertices{{-5, height, -5}, {5, height, -5}, {5, height, 5}, {-5, height, 5}};
    std::vector<int32_t> triangles{0, 2, 1, 0, 3, 2};
    mesh->setVertices(vertices);
    mesh->setTriangles(triangles);
    return mesh;
}

TEST_F(LifecycleTest, MeshColliderTakesItsNewMeshAtOnce) {
    std::unique_ptr<Mesh> high = quad(0.0f);
    GameObject* ground = engine().world().createObject("Ground");
    auto* collider = ground->addComponent<MeshCollider>();
    collider->setSharedMesh(high.get());
    GameObject* ball = sphere("Ball", {0, 2, 0}, 0.5f);
    body(ball);
    simulate(2.0f);
    // Resting height is the surface plus the radius: 0 + 0.5 here, and -3 + 0.5 = -2.5 after the
    // mesh is lowered.
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.05f);

    std::vector<Vec3> lowered = high->vertices();
    for (Vec3& v : lowered)
        v.y = -3.0f;
    high->setVertices(lowered);
    // The pointer is the same as before and only the vertices behind it changed, so the collider
    // must not treat a repeated mesh as nothing to do.
    collider->setSharedMesh(high.get());
    simulate(2.0f);

    EXPECT_NEAR(ball->transform().position().y, -2.5f, 0.05f);
    std::optional<LinecastHit> hit = physics().linecast({1, 5, 1}, {1, -5, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, collider);
    EXPECT_NEAR(hit->point.y, -3.0f, 1e-3f);
}

TEST_F(LifecycleTest, DynamicMeshColliderCarriesItsConvexHull) {
    box("Floor", {0, 0, 0}, {10, 1, 10});
    std::unique_ptr<Mesh> cube = std::make_unique<Mesh>();
    std::vector<Vec3> corners;
    // The bits of i pick the signs of x, y and z, giving the eight corners of a unit cube; i = 5
    // gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    std::vector<int32_t> triangles{0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                   2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    cube->setVertices(corners);
    cube->setTriangles(triangles);
    GameObject* crate = engine().world().createObject("Crate");
    crate->transform().setPosition({0, 3, 0});
    crate->addComponent<MeshCollider>()->setSharedMesh(cube.get());
    body(crate);

    simulate(3.0f);

    // The floor's top at 0.5 plus the cube's half height of 0.5.
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);
}

TEST_F(LifecycleTest, KinematicMeshColliderFollowsMovedVerticesAndNewTriangles) {
    std::unique_ptr<Mesh> ground = quad(0.0f);
    GameObject* holder = engine().world().createObject("Holder");
    body(holder, true);
    auto* collider = holder->addComponent<MeshCollider>();
    collider->setSharedMesh(ground.get());
    // Widened beyond its old box: the refitted tree and bounds must reach the new corners.
    std::vector<Vec3> wide = ground->vertices();
    // Only x and z grow, from 5 to 20, and the height stays 0. The cast at (7, 7) lies outside the
    // old square, so it hits only if the new corners are in use.
    for (Vec3& v : wide)
        v *= Vec3(4, 1, 4);
    ground->setVertices(wide);
    collider->setSharedMesh(ground.get());
    simulate(0.1f);
    std::optional<LinecastHit> hit = physics().linecast({7, 5, 7}, {7, -5, 7});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, collider);
    EXPECT_EQ(collider->bounds().extents.x, 20.0f);

    // The same vertices in other triangles: only the half with x > z is covered now.
    ground->setTriangles(std::vector<int32_t>{0, 2, 1, 0, 2, 1});
    collider->setSharedMesh(ground.get());
    simulate(0.1f);
    EXPECT_FALSE(physics().linecast({-7, 5, 6}, {-7, -5, 6}));
    EXPECT_TRUE(physics().linecast({7, 5, -6}, {7, -5, -6}));
}

TEST_F(LifecycleTest, DynamicMeshColliderGetsANewHullWhenItsVerticesMove) {
    box("Floor", {0, 0, 0}, {10, 1, 10});
    std::unique_ptr<Mesh> cube = std::make_unique<Mesh>();
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    cube->setVertices(corners);
    cube->setTriangles(std::vector<int32_t>{0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                            2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7});
    GameObject* crate = engine().world().createObject("Crate");
    crate->transform().setPosition({0, 3, 0});
    auto* collider = crate->addComponent<MeshCollider>();
    collider->setSharedMesh(cube.get());
    body(crate);
    // Doubled after the body exists, so the half height goes from 0.5 to 1. The crate should rest
    // at 0.5 + 1 = 1.5; a stale hull would let it sink to 1.
    for (Vec3& corner : corners)
        corner *= 2.0f;
    cube->setVertices(corners);
    collider->setSharedMesh(cube.get());

    simulate(3.0f);

    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f);
}

TEST_F(LifecycleTest, CopiesKeepTheAuthoredFields) {
    GameObject* original = box("Gate", {0, 0, 0}, {2, 3, 4}, true);
    original->getComponent<BoxCollider>()->setCenter({0, 1, 0});
    // The values differ from the defaults of 0.6 and 0, so a copy that lost its material would
    // show.
    original->getComponent<BoxCollider>()->setMaterial({0.2f, 0.7f});
    RigidBody* rigidBody = body(original, true);
    rigidBody->setMass(3.0f);
    rigidBody->setUseGravity(false);

    GameObject* copy = engine().scenes().instantiate(*original, Vec3(10, 0, 0), Quat(1, 0, 0, 0));

    auto* collider = copy->getComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(copy->getComponent<Collider>(), collider);
    EXPECT_EQ(collider->size(), Vec3(2, 3, 4));
    EXPECT_EQ(collider->center(), Vec3(0, 1, 0));
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_EQ(collider->material(), (platform::PhysicsMaterial{0.2f, 0.7f}));
    auto* copiedBody = copy->getComponent<RigidBody>();
    EXPECT_TRUE(copiedBody->isKinematic());
    EXPECT_FALSE(copiedBody->useGravity());
    EXPECT_EQ(copiedBody->mass(), 3.0f);
    // The copy's bounds follow its own position: (10, 0, 0) plus the centre (0, 1, 0), with
    // extents of half the size.
    Aabb bounds = collider->bounds();
    EXPECT_EQ(bounds.center, Vec3(10, 1, 0));
    EXPECT_EQ(bounds.extents, Vec3(1, 1.5f, 2));
}

} // namespace
