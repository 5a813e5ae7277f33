#include "support/EngineFixture.h"
#include "support/ExpectNear.h"

#include <glm/gtc/matrix_access.hpp>

using namespace platform;

namespace {

using Transforms = EngineFixture;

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

    expectNear(child.position(), {10, 0, -2});
    expectNear(child.lossyScale(), {2, 2, 2});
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
    Vec3 world = moved.position();
    Quat rotation = moved.rotation();

    moved.setParent(&b);
    expectNear(moved.position(), world);
    EXPECT_NEAR(std::abs(glm::dot(moved.rotation(), rotation)), 1.0f, 1e-5f);
    EXPECT_EQ(a.childCount(), 0);
    EXPECT_EQ(b.child(0), &moved);

    moved.setParent(&a, false);
    expectNear(moved.localPosition(), b.inverseTransformPoint(world));
}

TEST_F(Transforms, ChildrenKeepTheirOrder) {
    Transform& parent = engine().world().createObject("Parent")->transform();
    for (const char* name : {"one", "two", "three"})
        engine().world().createObject(name, &parent);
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
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    GameObject* other = engine().world().createObject("Other");
    child->transform().setParent(&other->transform());
    EXPECT_TRUE(child->activeInHierarchy()) << "moved under an active parent";
}
