// A structural change rebuilds every body it reaches, and no pass over every body finds them: a
// change of an object reaches the bodies on it and below it, a body of pieces on several objects
// is rebuilt when any of them changes, and what is destroyed takes its bodies with it.

#include "platform/core/World.h"
#include "platform/physics/PhysicsFixture.h"

#include <array>

namespace {

using RebuildReachTest = PhysicsFixture;

/// The name of the object of the nearest collider on the segment, or "" when there is none.
std::string nameOfHit(Physics& physics, Vec3 from, Vec3 to) {
    std::optional<LinecastHit> hit = physics.linecast(from, to);
    return hit ? hit->collider->gameObject().name() : "";
}

TEST_F(RebuildReachTest, ARigidBodyAddedTwoLevelsUpTakesTheStaticColliderBelowIt) {
    GameObject* cart = engine().world().createObject("Cart");
    cart->transform().setPosition({0, 5, 0});
    GameObject* rack = engine().world().createObject("Rack", &cart->transform());
    box("Crate", {0, 0, 0}, {1, 1, 1}, false, &rack->transform());
    engine().step(frame);
    ASSERT_EQ(nameOfHit(physics(), {-5, 5, 0}, {5, 5, 0}), "Crate");

    body(cart);
    simulate(0.5f);

    float y = cart->transform().position().y;
    EXPECT_LT(y, 4.2f) << "the crate falls with the cart's body";
    EXPECT_EQ(nameOfHit(physics(), {-5, 5, 0}, {5, 5, 0}), "") << "no static crate is left behind";
    EXPECT_EQ(nameOfHit(physics(), {-5, y, 0}, {5, y, 0}), "Crate");
}

struct DestroyedColliderCase {
    const char* name;
    /// The shelf's box is one piece of a kinematic body on its parent rather than static.
    bool carried;
};

class DestroyedColliderTest : public PhysicsFixture,
                              public ::testing::WithParamInterface<DestroyedColliderCase> {};

TEST_P(DestroyedColliderTest, ABallFallsThroughADestroyedBoxWhileTheSphereBesideItStays) {
    GameObject* holder = engine().world().createObject("Holder");
    if (GetParam().carried)
        body(holder, true);
    GameObject* shelf = box("Shelf", {0, 0, 0}, {4, 1, 4}, false, &holder->transform());
    // Inside the box, away from the ball.
    shelf->addComponent<SphereCollider>()->setRadius(0.3f);
    GameObject* ball = sphere("Ball", {1.5f, 1, 0}, 0.3f);
    body(ball);
    simulate(1.0f);
    ASSERT_NEAR(ball->transform().position().y, 0.8f, 0.05f) << "the ball rests on the shelf";

    engine().world().destroy(*shelf->getComponent<BoxCollider>());
    simulate(1.0f);

    EXPECT_LT(ball->transform().position().y, -2.0f) << "the box is gone";
    EXPECT_EQ(nameOfHit(physics(), {-5, 0, 0}, {5, 0, 0}), "Shelf") << "the sphere stays";
}

INSTANTIATE_TEST_SUITE_P(Colliders, DestroyedColliderTest,
                         ::testing::Values(DestroyedColliderCase{"static", false},
                                           DestroyedColliderCase{"pieceOfABody", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RebuildReachTest, BallsFallOnceTheObjectsUnderThemAreDestroyed) {
    // A static shelf of two colliders, and a kinematic tray whose plate is a child's box.
    GameObject* shelf = box("Shelf", {0, 0, 0}, {4, 1, 4});
    shelf->addComponent<SphereCollider>()->setRadius(0.3f);
    GameObject* tray = engine().world().createObject("Tray");
    tray->transform().setPosition({10, 0, 0});
    body(tray, true);
    box("Plate", {0, 0, 0}, {4, 1, 4}, false, &tray->transform());
    GameObject* onShelf = sphere("OnShelf", {1.5f, 1, 0}, 0.3f);
    GameObject* onTray = sphere("OnTray", {11.5f, 1, 0}, 0.3f);
    body(onShelf);
    body(onTray);
    simulate(1.0f);
    ASSERT_NEAR(onShelf->transform().position().y, 0.8f, 0.05f);
    ASSERT_NEAR(onTray->transform().position().y, 0.8f, 0.05f);

    engine().world().destroy(*shelf);
    engine().world().destroy(*tray);
    simulate(1.0f);

    EXPECT_LT(onShelf->transform().position().y, -2.0f);
    EXPECT_LT(onTray->transform().position().y, -2.0f);
    EXPECT_EQ(nameOfHit(physics(), {-20, 0, 0}, {20, 0, 0}), "");
}

struct PieceCase {
    const char* name;
    /// The object of the crate (on it, a child, the child's child) that changes.
    const char* changed;
    /// Its box shrinks, or it leaves the crate for the root and moves to x = 20.
    bool leaves;
    /// What the box spots at x = 0, 3, 6 and 20 hit afterwards.
    std::array<const char*, 4> spots;
};

/// A kinematic crate of three boxes along x: on its object, a child and the child's child.
class CratePiecesTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        crate = box("Crate", {0, 0, 0}, {1, 1, 1});
        body(crate, true);
        child = box("Child", {3, 0, 0}, {1, 1, 1}, false, &crate->transform());
        box("Grandchild", {3, 0, 0}, {1, 1, 1}, false, &child->transform());
        engine().step(frame);
    }

    GameObject* crate = nullptr;
    GameObject* child = nullptr;
};

class PieceChangeTest : public CratePiecesTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(PieceChangeTest, ABodyOfPiecesOnSeveralObjectsIsRebuiltWhenAnyOfThemChanges) {
    GameObject& changed = object(GetParam().changed);
    if (GetParam().leaves) {
        changed.transform().setParent(nullptr);
        changed.transform().setPosition({20, 0, 0});
    } else {
        changed.getComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
    }
    engine().step(frame);

    const std::array<float, 4> xs = {0, 3, 6, 20};
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(nameOfHit(physics(), {xs[i], 0.3f, -5}, {xs[i], 0.3f, 5}), GetParam().spots[i])
            << "at x = " << xs[i];
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PieceChangeTest,
    ::testing::Values(
        PieceCase{"crateShrinks", "Crate", false, {"", "Child", "Grandchild", ""}},
        PieceCase{"childShrinks", "Child", false, {"Crate", "", "Grandchild", ""}},
        PieceCase{"childLeaves", "Child", true, {"Crate", "", "", "Child"}},
        PieceCase{"grandchildLeaves", "Grandchild", true, {"Crate", "Child", "", "Grandchild"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CratePiecesTest, AChildThatTakesADynamicBodyOfItsOwnLeavesTheCrateAndFalls) {
    body(child);
    simulate(0.5f);

    EXPECT_LT(child->transform().position().y, -1.0f);
    EXPECT_TRUE(log(child).collisions.empty()) << "no piece of the crate is left where it is";
    EXPECT_TRUE(log(crate).collisions.empty());
    EXPECT_EQ(nameOfHit(physics(), {3, 0, -5}, {3, 0, 5}), "");
}

TEST_F(RebuildReachTest, OnlyAWorldMadeAfterItsObjectsPassesOverEveryBody) {
    box("Floor", {0, 0, 0}, {20, 1, 20});
    std::vector<GameObject*> balls;
    for (int i = 0; i < 10; ++i)
        balls.push_back(sphere("Ball", {static_cast<float>(i) - 5.0f, 3, 0}, 0.3f));
    engine().step(frame);
    long passes = physics().wholeSetPasses();
    long rebuilds = physics().rebuildPasses();

    engine().world().destroy(*balls.front());
    balls.back()->getComponent<SphereCollider>()->setRadius(0.5f);
    engine().step(frame);

    EXPECT_EQ(physics().rebuildPasses() - rebuilds, 2)
        << "the radius at once, the ball at frame end";
    EXPECT_EQ(physics().wholeSetPasses() - passes, 0);
    Physics later;
    EXPECT_EQ(later.wholeSetPasses(), 1);
    EXPECT_EQ(nameOfHit(later, {4, 10, 0}, {4, 1, 0}), "Ball");
}

} // namespace
