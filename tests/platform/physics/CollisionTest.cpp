// Solid contacts: collision-begin hooks reach both objects once per contact, with the other
// side's collider, body, contact points and relative velocity; dynamic poses reach transforms.

#include "platform/physics/PhysicsFixture.h"

#include <algorithm>

using namespace platform;

namespace {

using CollisionTest = PhysicsFixture;

// For logs that may hold other names too: the ball hears both the ramp and the finish, in
// whichever order and number.
int countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

/// Hears contacts through the hooks of its base.
class InheritedLog : public ContactLog {
public:
    DECLARE_COMPONENT()
};

/// Hears collisions through a hook out of the kind's sight.
class HiddenLog : public Component {
public:
    DECLARE_COMPONENT()

    int heard = 0;

private:
    // Private here, yet still reached through the virtual function it overrides. Code that looked
    // for the hook as an accessible member of HiddenLog would miss it.
    void onCollisionEnter(const Collision& /*collision*/) override { ++heard; }
};

// InheritedLog has no hook of its own, so its kind has to learn of the contact hooks through this
// base.
const ComponentKind& InheritedLog::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<InheritedLog>("InheritedLog").base(ContactLog::staticKind());
    return kind;
}

// Neither a base nor a hook is named here, so hearsContacts has to find the private override by
// itself.
const ComponentKind& HiddenLog::staticKind() {
    static const ComponentKind kind = ComponentKind::define<HiddenLog>("HiddenLog");
    return kind;
}

TEST_F(CollisionTest, SphereRollingDownATiltedBoxBeginsOneCollisionWithTheBoxAtItsEnd) {
    GameObject* ramp = box("Ramp", {0, 0, 0}, {10, 0.5f, 3});
    // A negative turn about z lowers the +x end, so the ball dropped at x = -4 rolls towards the
    // finish.
    ramp->transform().setLocalEulerAngles({0, 0, -15});
    GameObject* finish = box("Finish", {5.5f, -1.0f, 0}, {0.5f, 2, 3});
    GameObject* ball = sphere("Ball", {-4, 2.0f, 0}, 0.4f);
    body(ball);

    simulate(6.0f);

    // The whole list is compared, so a ball that stays pressed against the finish must not add
    // further entries.
    EXPECT_EQ(log(finish).collisions, std::vector<std::string>{"Ball"});
    EXPECT_EQ(countOf(log(ball).collisions, "Finish"), 1);
    EXPECT_EQ(countOf(log(ball).collisions, "Ramp"), 1);
    const Collision& hit = log(finish).lastCollision;
    // Seen from the finish, the collider and the body are the ball's: each side is told about the
    // other one.
    EXPECT_EQ(hit.collider, ball->getComponent<Collider>());
    EXPECT_EQ(hit.rigidBody, ball->getComponent<RigidBody>());
    ASSERT_FALSE(hit.contacts.empty());
    // The ball came in from -X: it moved towards the finish, and the normal points from it to
    // the finish.
    EXPECT_GT(hit.relativeVelocity.x, 0.1f);
    EXPECT_GT(hit.contacts.front().normal.x, 0.5f);
    // The ball hears the same contact with the normal turned round.
    EXPECT_LT(log(ball).lastCollision.contacts.front().normal.x, -0.5f);
    // The finish is 0.5 wide around x = 5.5, so the face that the ball meets lies at 5.25.
    EXPECT_NEAR(hit.contacts.front().point.x, 5.25f, 0.05f);
    EXPECT_GT(ball->transform().position().x, 3.0f);
}

TEST_F(CollisionTest, EveryKindWithAContactHookOfItsOwnOrOfItsBaseHearsTheCollision) {
    EXPECT_FALSE(Mover::staticKind().hearsContacts()) << "no hook: left out";
    EXPECT_TRUE(InheritedLog::staticKind().hearsContacts());
    EXPECT_TRUE(HiddenLog::staticKind().hearsContacts()) << "a hook out of sight counts";
    GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    // The floor's top is at y = 0.5 and the radius is 0.5, so the ball starts out just touching.
    // Such a contact still has to be reported as a beginning.
    GameObject* ball = sphere("Ball", {0, 1.0f, 0}, 0.5f);
    body(ball);
    ball->addComponent<Mover>();
    auto* inherited = ball->addComponent<InheritedLog>();
    auto* hidden = ball->addComponent<HiddenLog>();

    simulate(0.5f);

    EXPECT_EQ(log(floor).collisions, std::vector<std::string>{"Ball"});
    EXPECT_EQ(inherited->collisions, std::vector<std::string>{"Floor"});
    EXPECT_EQ(hidden->heard, 1);
}

TEST_F(CollisionTest, DynamicBodyRestsOnAFloorAndWritesItsPoseBack) {
    box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* ball = sphere("Ball", {0, 3, 0}, 0.5f);
    body(ball);

    simulate(3.0f);

    // Half the floor's height plus the radius: 0.5 + 0.5 = 1. The check reads the transform, so it
    // also proves that the simulated pose is written back.
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
    EXPECT_EQ(log(ball).collisions, std::vector<std::string>{"Floor"});
}

TEST_F(CollisionTest, ABallScaledAsItRollsKeepsRollingAndRestsAtItsNewSize) {
    box("Floor", {0, 0, 0}, {40, 1, 10});
    GameObject* ball = sphere("Ball", {0, 1, 0}, 0.5f);
    RigidBody* rigidBody = body(ball);
    rigidBody->setVelocity({2, 0, 0});
    // Grown every frame over half a second, as a scale tween does.
    for (int i = 1; i <= 30; ++i) {
        // The scale goes from about 1.03 in the first frame to 2 in the last, which takes the
        // radius from 0.5 to 1 and the resting height from 1 to 0.5 + 1 = 1.5. Simulating after
        // each change makes the physics take in every size while the ball rolls.
        ball->transform().setLocalScale(Vec3(1.0f + static_cast<float>(i) / 30.0f));
        simulate(frame);
    }
    simulate(1.0f);

    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f) << "radius 1 on the floor";
    EXPECT_GT(ball->transform().position().x, 1.5f);
    // Changing the size must not reset the motion; a ball whose body lost its velocity on
    // rescaling would have stopped.
    EXPECT_GT(rigidBody->velocity().x, 0.5f);
    EXPECT_EQ(log(ball).collisions, std::vector<std::string>{"Floor"}) << "one contact all along";
}

TEST_F(CollisionTest, KinematicBodyPushesADynamicOne) {
    GameObject* pusher = box("Pusher", {-3, 0, 0}, {1, 1, 1});
    body(pusher, true);
    pusher->addComponent<Mover>()->velocity = {3, 0, 0};
    GameObject* ball = sphere("Ball", {0, 0, 0}, 0.4f);
    // Nothing lies under the ball, so with gravity it would fall out of the pusher's way. The
    // pusher's face starts 2.1 units from it and at 3 units per second arrives after 0.7 seconds.
    body(ball)->setUseGravity(false);

    simulate(2.0f);

    EXPECT_GT(ball->transform().position().x, 1.0f);
    EXPECT_EQ(log(ball).collisions, std::vector<std::string>{"Pusher"});
}

// Bullet puts bodies that rest for a while to sleep (their velocities then read exactly zero);
// a strike wakes the struck ball, and the ball touching it moves with it.
TEST_F(CollisionTest, BallsAsleepOnAFloorWakeWhenStruck) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic pusher" : "rolling ball");
        GameObject* floor = box("Floor", {0, 0, 0}, {40, 1, 10});
        GameObject* first = sphere("First", {0, 1, 0}, 0.5f);
        // The centres are one unit apart and both radii are 0.5, so the two balls touch and a push
        // on the first reaches the second.
        GameObject* second = sphere("Second", {1, 1, 0}, 0.5f);
        body(first);
        RigidBody* secondBody = body(second);
        simulate(4.0f);
        // An exact zero is wanted: a ball still creeping would be awake, and the rest of the test
        // would prove nothing about waking.
        ASSERT_EQ(secondBody->velocity(), Vec3(0.0f)) << "asleep";

        // Either striker begins with a gap of 2 units to the first ball. The box covers it in
        // about 0.67 seconds at speed 3 and the ball in roughly half of that at speed 6, well
        // within the 2 seconds simulated.
        GameObject* striker =
            kinematic ? box("Striker", {-3, 1, 0}, {1, 1, 1}) : sphere("Striker", {-3, 1, 0}, 0.5f);
        RigidBody* strikerBody = body(striker, kinematic);
        if (kinematic)
            striker->addComponent<Mover>()->velocity = {3, 0, 0};
        else
            strikerBody->setVelocity({6, 0, 0});
        simulate(2.0f);

        EXPECT_GT(first->transform().position().x, 0.3f);
        EXPECT_GT(second->transform().position().x, 1.5f);
        EXPECT_EQ(countOf(log(first).collisions, "Striker"), 1);
        // The next pass creates objects of the same names in the same places, so these must be
        // gone at once.
        for (GameObject* object : {floor, first, second, striker})
            engine().world().destroyImmediate(*object);
    }
}

TEST_F(CollisionTest, AKinematicBodyReportsTheVelocityOfItsMoves) {
    struct Case {
        bool solid;
        Vec3 velocity;
        Vec3 spinDegrees;
    };
    // The cases are a straight move, a pure spin, both together on a box that is not solid, and no
    // motion at all, for which the body has to report zero.
    for (Case c : {Case{true, {3, 0, -1}, {0, 0, 0}}, Case{true, {0, 0, 0}, {0, 90, 0}},
                   Case{false, {1, 2, 0}, {-45, 0, 0}}, Case{true, {0, 0, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "solid " << c.solid << " spin " << c.spinDegrees.y);
        GameObject* mover = box("Mover", {0, 0, 0}, {1, 1, 1}, !c.solid);
        RigidBody* rigidBody = body(mover, true);
        mover->addComponent<Mover>()->velocity = c.velocity;
        mover->getComponent<Mover>()->spinDegrees = c.spinDegrees;

        simulate(0.5f);

        // The spin is given in degrees per second but the body reports radians: 90 becomes about
        // 1.571 and -45 about -0.785.
        Vec3 radians = glm::radians(c.spinDegrees);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(rigidBody->velocity()[axis], c.velocity[axis], 1e-3f);
            EXPECT_NEAR(rigidBody->angularVelocity()[axis], radians[axis], 1e-3f);
        }
        engine().world().destroyImmediate(*mover);
    }
}

TEST_F(CollisionTest, MovedStaticColliderFollowsItsTransform) {
    GameObject* floor = box("Floor", {0, -20, 0}, {10, 1, 10});
    GameObject* ball = sphere("Ball", {0, 3, 0}, 0.5f);
    // Keeps the ball waiting at y = 3 while the floor is still far below.
    body(ball)->setUseGravity(false);
    // These steps let the physics world take in the floor at its old place, so that the later move
    // has to be noticed rather than read at creation.
    simulate(0.2f);

    floor->transform().setPosition({0, 0, 0});
    ball->getComponent<RigidBody>()->setUseGravity(true);
    simulate(2.0f);

    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
}

TEST_F(CollisionTest, StaticColliderFollowsAMoveOfAnObjectAboveIt) {
    GameObject* holder = engine().world().createObject("Holder");
    GameObject* stand = engine().world().createObject("Stand", &holder->transform());
    GameObject* floor = box("Floor", {0, -20, 0}, {10, 1, 10});
    // Holder and stand are both created without a move of their own, so the floor still ends up at
    // y = -20 under them.
    floor->transform().setParent(&stand->transform());
    GameObject* ball = sphere("Ball", {0, 3, 0}, 0.5f);
    body(ball)->setUseGravity(false);
    // Steps in which nothing moves, then only the top of the chain does.
    simulate(0.2f);

    // Raises the floor from -20 to 0 through its grandparent. The floor's local position stays the
    // same, so a check of that alone would miss the move and the ball would fall past.
    holder->transform().setPosition({0, 20, 0});
    ball->getComponent<RigidBody>()->setUseGravity(true);
    simulate(2.0f);

    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
}

} // namespace
