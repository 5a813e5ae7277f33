/*
 * Checks how transforms in a tree turn local positions, rotations and scales into world poses, and
 * how parenting, sibling order and activation behave. The tests create objects in the fixture's
 * world, set local values and compare the world values read back with worked numbers or with a
 * second tree. The later tests build the same small family of five objects and change one part of
 * it, to see that descendants follow and that other objects stay put. Reads and changes are
 * interleaved on purpose, since a pose read before a change must not be returned after it.
 */
#include "support/EngineFixture.h"
#include "support/ExpectNear.h"

#include <glm/gtc/matrix_access.hpp>

using namespace platform;

namespace {

using Transforms = EngineFixture;

// A turn about the Y axis; glm takes radians, so the degrees are converted. A positive angle
// carries +Z towards +X: yaw(90) takes (0, 0, 1) to (1, 0, 0) and (1, 0, 0) to (0, 0, -1).
Quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

} // namespace

TEST_F(Transforms, WorldPoseComposesParentsFirst) {
    Transform& parent = engine().world().createObject("Parent")->transform();
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalRotation(yaw(90));
    parent.setLocalScale({2, 2, 2});
    Transform& child = engine().world().createObject("Child", &parent)->transform();
    child.setLocalPosition({1, 0, 0});

    // The parent scales first, then turns, then moves: (1, 0, 0) becomes (2, 0, 0), then (0, 0,
    // -2), then (10, 0, -2).
    expectNear(child.position(), {10, 0, -2});
    expectNear(child.lossyScale(), {2, 2, 2});
    // The child's own offset comes first: (0, 0, 1) becomes (1, 0, 1), scaled (2, 0, 2), turned
    // (2, 0, -2) and moved (12, 0, -2).
    expectNear(child.transformPoint({0, 0, 1}), {10 + 2, 0, -2});
    expectNear(child.forward(), {1, 0, 0});
}

TEST_F(Transforms, MatricesAreInversesAndListRowThenColumnAsMCR) {
    Transform& parent = engine().world().createObject("Parent")->transform();
    parent.setLocalPosition({1, 2, 3});
    parent.setLocalEulerAngles({10, 20, 30});
    Transform& child = engine().world().createObject("Child", &parent)->transform();
    child.setLocalScale({1, 2, 3});
    child.setLocalPosition({-4, 0, 1});

    // The parent is turned about three axes and the child scaled unevenly, so a shortcut such as
    // transposing the rotation part would not give the identity. glm indexes by column, then row.
    Mat4 product = child.worldToLocal() * child.localToWorld();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
    // Translation sits in column 3: m03, m13, m23.
    Mat4 m = child.localToWorld();
    expectNear(Vec3(m[3][0], m[3][1], m[3][2]), child.position());
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseWhenAsked) {
    Transform& a = engine().world().createObject("A")->transform();
    a.setLocalPosition({5, 0, 0});
    a.setLocalRotation(yaw(45));
    Transform& b = engine().world().createObject("B")->transform();
    b.setLocalPosition({0, 3, 0});
    Transform& moved = engine().world().createObject("Moved", &a)->transform();
    moved.setLocalPosition({1, 1, 1});
    // Taken before the move under b, as the pose that has to survive it.
    Vec3 world = moved.position();
    Quat rotation = moved.rotation();

    moved.setParent(&b);
    expectNear(moved.position(), world);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; its
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(moved.rotation(), rotation)), 1.0f, 1e-5f);
    EXPECT_EQ(a.childCount(), 0);
    EXPECT_EQ(b.child(0), &moved);

    // With false the local values stay and the world pose changes instead. The local position is
    // therefore still the one worked out under b: world is about (6.41, 1, 0) and b sits at (0, 3,
    // 0), which gives (6.41, -2, 0).
    moved.setParent(&a, false);
    expectNear(moved.localPosition(), b.inverseTransformPoint(world));
}

TEST_F(Transforms, ChildrenKeepTheirOrder) {
    Transform& parent = engine().world().createObject("Parent")->transform();
    for (const char* name : {"one", "two", "three"})
        engine().world().createObject(name, &parent);
    // Moving the last child to the front shifts the others back by one: one, two, three becomes
    // three, one, two.
    parent.child(2)->setSiblingIndex(0);
    EXPECT_EQ(parent.child(0)->gameObject().name(), "three");
    EXPECT_EQ(parent.child(1)->gameObject().name(), "one");
    EXPECT_EQ(parent.find("two"), parent.child(2));
    EXPECT_EQ(parent.child(1)->siblingIndex(), 1);
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
    struct Case {
        Vec3 degrees;
    };
    // The angles are compared as numbers, not as rotations, so 270 has to come back as 270 and not
    // as -90, although both are the same turn.
    for (Case c : {Case{{0, 0, 0}}, Case{{30, 0, 0}}, Case{{0, 270, 0}}, Case{{10, 20, 30}},
                   Case{{350, 100, 5}}}) {
        Transform& t = engine().world().createObject("E")->transform();
        t.setLocalEulerAngles(c.degrees);
        expectNear(t.localEulerAngles(), c.degrees, 1e-3f);
    }
}

TEST_F(Transforms, ActivationFollowsTheHierarchy) {
    GameObject* parent = engine().world().createObject("Parent");
    GameObject* child = engine().world().createObject("Child", &parent->transform());
    parent->setActive(false);
    // An object's own flag is separate from its state in the hierarchy: switching the parent off
    // leaves the first alone and turns the second false.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    GameObject* other = engine().world().createObject("Other");
    child->transform().setParent(&other->transform());
    EXPECT_TRUE(child->activeInHierarchy()) << "moved under an active parent";
}

namespace {

// Two roots; the first has a parent with two children below it.
struct Family {
    // The members are references into the world, so a change made through a Family acts on the
    // real objects, and a Family must not be used after they are gone.
    Transform& root;
    Transform& otherRoot;
    Transform& parent;
    Transform& child;
    Transform& sibling;
};

// The roots differ in position, rotation and scale, so a pose still based on the wrong root shows
// up as a difference. Only local setters are called here and no world pose is asked for, which the
// comparison with an unread family relies on.
Family makeFamily(World& world) {
    Transform& root = world.createObject("Root")->transform();
    Transform& otherRoot = world.createObject("OtherRoot")->transform();
    Transform& parent = world.createObject("Parent", &root)->transform();
    Transform& child = world.createObject("Child", &parent)->transform();
    Transform& sibling = world.createObject("Sibling", &parent)->transform();
    root.setLocalPosition({1, 2, 3});
    root.setLocalRotation(yaw(30));
    otherRoot.setLocalPosition({-4, 0, 2});
    otherRoot.setLocalScale({2, 2, 2});
    parent.setLocalPosition({0, 1, 0});
    parent.setLocalScale({1, 2, 1});
    child.setLocalPosition({1, 0, 0});
    sibling.setLocalPosition({0, 0, 1});
    return {root, otherRoot, parent, child, sibling};
}

// Compares the matrix as well as the separate position, rotation and scale, so that a change which
// reaches one of them but not another is noticed.
void expectSamePose(const Transform& actual, const Transform& expected) {
    expectNear(actual.position(), expected.position());
    EXPECT_NEAR(std::abs(glm::dot(actual.rotation(), expected.rotation())), 1.0f, 1e-6f);
    expectNear(actual.lossyScale(), expected.lossyScale());
    for (int c = 0; c < 4; ++c)
        expectNear(Vec4(actual.localToWorld()[c]), Vec4(expected.localToWorld()[c]));
}

} // namespace

// Each change is made once to a family whose world poses were all read just before, and once
// to a family never read: every member then shows the same world pose in both.
TEST_F(Transforms, AChangeReachesTheWorldPoseOfTheTransformAndItsDescendantsOnly) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; a change can
        // reach its transforms only through the family it is given, so it can be run on two of
        // them.
        void (*change)(Family&);
    };
    const Case cases[] = {
        {"moving the root",
         [](Family& f) {
             f.root.setLocalPosition({5, 0, 0});
         }},
        {"turning the root",
         [](Family& f) {
             f.root.setLocalEulerAngles({10, 20, 30});
         }},
        {"scaling the parent",
         [](Family& f) {
             f.parent.setLocalScale({3, 1, 1});
         }},
        {"placing the parent in the world",
         [](Family& f) {
             // A world position has to be converted into the root's space, and the root is both
             // moved and turned by 30 degrees.
             f.parent.setPosition({7, 7, 7});
         }},
        {"turning the parent in the world",
         [](Family& f) {
             f.parent.setRotation(yaw(-60));
         }},
        {"moving a sibling",
         [](Family& f) {
             f.sibling.setLocalPosition({9, 9, 9});
         }},
        {"moving the child",
         [](Family& f) {
             f.child.translate({0, 0, 2});
         }},
        {"reparenting the parent, keeping its pose",
         [](Family& f) {
             f.parent.setParent(&f.otherRoot);
         }},
        {"reparenting the parent as it was",
         [](Family& f) {
             f.parent.setParent(&f.otherRoot, false);
         }},
        {"making the parent a root",
         [](Family& f) {
             f.parent.setParent(nullptr, false);
         }},
        {"reparenting, then moving the new root",
         [](Family& f) {
             f.child.setParent(&f.otherRoot, false);
             // The child now hangs under this root, so the move has to reach it through the new
             // link.
             f.otherRoot.setLocalPosition({0, -3, 0});
         }},
        {"reparenting, then moving the old root",
         [](Family& f) {
             f.child.setParent(&f.otherRoot, false);
             // The child has left this tree, so only the parent and the sibling may follow the
             // move.
             f.root.setLocalPosition({0, -3, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Family read = makeFamily(engine().world());
        // Reading the matrices gives any stored world pose the chance to go stale. The unread
        // family has no such earlier result, so it supplies the expected values.
        for (Transform* t : {&read.root, &read.otherRoot, &read.parent, &read.child, &read.sibling})
            t->localToWorld();
        c.change(read);
        // Has roots of its own in the same world, so the change made to the first family does not
        // touch it.
        Family unread = makeFamily(engine().world());
        c.change(unread);
        expectSamePose(read.root, unread.root);
        expectSamePose(read.otherRoot, unread.otherRoot);
        expectSamePose(read.parent, unread.parent);
        expectSamePose(read.child, unread.child);
        expectSamePose(read.sibling, unread.sibling);
    }
}

TEST_F(Transforms, MovingAParentMovesItsChildsWorldPoseAndNotItsSiblings) {
    Family f = makeFamily(engine().world());
    Vec3 child = f.child.position();
    Vec3 sibling = f.sibling.position();
    Vec3 otherRoot = f.otherRoot.position();

    // The root is turned about Y and has no scale, so a move along Y reaches its descendants as
    // the same (0, 10, 0).
    f.root.translate({0, 10, 0});
    expectNear(f.child.position(), child + Vec3(0, 10, 0));
    expectNear(f.sibling.position(), sibling + Vec3(0, 10, 0));
    expectNear(f.otherRoot.position(), otherRoot);

    f.sibling.translate({0, 0, 5}); // a sibling's move is its own
    expectNear(f.child.position(), child + Vec3(0, 10, 0));

    // Keeps the world pose by default, so the expected position stays the same although the
    // child's local values change.
    f.child.setParent(&f.otherRoot);
    f.root.translate({0, 10, 0}); // the old root no longer carries it
    expectNear(f.child.position(), child + Vec3(0, 10, 0));
    // The root's scale of 2 applies to what lies below it, not to its own position, so the child
    // moves by 1 and not by 2.
    f.otherRoot.translate({1, 0, 0}); // the new root does
    expectNear(f.child.position(), child + Vec3(1, 10, 0));
}
