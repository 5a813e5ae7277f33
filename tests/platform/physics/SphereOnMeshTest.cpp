// A ball on triangle meshes: it rolls down a curved mesh along its surface, rests on a flat one
// however the mesh is placed, scaled or faced, and a fast swept ball stops on the right side.
// A wrong normal, sign or depth of the contacts sinks, lifts or turns the ball.

#include "platform/physics/PhysicsFixture.h"

#include "platform/mesh/Mesh.h"
#include "platform/physics/MeshCollider.h"

#include <cmath>

using namespace platform;

namespace {

class SphereOnMeshTest : public PhysicsFixture {
protected:
    GameObject* meshObject(const std::string& name, const std::vector<Vec3>& vertices,
                           const std::vector<int32_t>& triangles) {
        auto mesh = std::make_unique<Mesh>();
        mesh->setVertices(vertices);
        mesh->setTriangles(triangles);
        GameObject* object = engine().world().createObject(name);
        object->addComponent<MeshCollider>()->setSharedMesh(
            engine().world().adopt(std::move(mesh)));
        object->addComponent<ContactLog>();
        return object;
    }

    /// A square of side 2 * `half` in the XZ plane at height 0, split into two triangles,
    /// facing up or (wound the other way) down.
    GameObject* square(const std::string& name, float half, bool facingUp = true) {
        const std::vector<Vec3> corners{
            {-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
        if (facingUp)
            return meshObject(name, corners, {0, 2, 1, 0, 3, 2});
        return meshObject(name, corners, {0, 1, 2, 0, 2, 3});
    }
};

// The height of the slide's surface: a parabola from (-4, 4) down to (0, 0), level at its foot.
float slideHeight(float x) {
    return x * x / 4.0f;
}

TEST_F(SphereOnMeshTest, ABallRollsDownACurvedMeshOnItsSurfaceAndOnAlongTheFloor) {
    // The slide, 40 strips along X and 4 units wide, and a flat floor at its foot.
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;
    const int strips = 40;
    for (int i = 0; i <= strips; ++i) {
        float x = -4.0f + 4.0f * static_cast<float>(i) / strips;
        vertices.push_back({x, slideHeight(x), -2});
        vertices.push_back({x, slideHeight(x), 2});
        if (i > 0) {
            int a = 2 * (i - 1);
            triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    meshObject("Slide", vertices, triangles);
    GameObject* floor = square("Floor", 20);
    floor->transform().setLocalPosition({20, 0, 0});
    const float radius = 0.25f;
    // Set on the surface along its normal (the slope there is x / 2).
    const Vec3 start{-3.5f, slideHeight(-3.5f), 0};
    GameObject* ball = sphere("Ball", start + glm::normalize(Vec3(1.75f, 1, 0)) * radius, radius);
    RigidBody* rigidBody = body(ball);
    const float startHeight = ball->transform().position().y;

    // On the slide the centre keeps a radius from the surface: nearer, the contacts pushed
    // too little or the wrong way; farther, they pushed it off.
    float lowestGap = 1e9f;
    float highestGap = -1e9f;
    while (ball->transform().position().x < -0.5f && engine().world().time().time() < 5.0f) {
        simulate(frame);
        Vec3 p = ball->transform().position();
        // The nearest point of the parabola below a centre this close lies near x itself.
        float nearest = 1e9f;
        for (float x = p.x - 1.0f; x <= p.x + 1.0f; x += 0.001f)
            nearest = std::min(nearest, std::hypot(p.x - x, p.y - slideHeight(x)));
        lowestGap = std::min(lowestGap, nearest - radius);
        highestGap = std::max(highestGap, nearest - radius);
    }
    EXPECT_LT(engine().world().time().time(), 5.0f) << "the ball reached the slide's foot";
    EXPECT_GT(lowestGap, -0.02f);
    EXPECT_LT(highestGap, 0.05f) << "hops over the facets at most";

    simulate(1.0f);
    Vec3 p = ball->transform().position();
    EXPECT_GT(p.x, 1.0f);
    EXPECT_NEAR(p.y, radius, 0.01f) << "on the floor";
    EXPECT_NEAR(p.z, 0.0f, 0.1f) << "straight down the slide";
    // Rolling, it keeps 5/7 of its fall as speed, less what the facets take.
    float drop = startHeight - p.y;
    float speed = glm::length(rigidBody->velocity());
    EXPECT_GT(speed, std::sqrt(2.0f * 9.81f * drop * 5.0f / 7.0f) * 0.75f);
    EXPECT_NEAR(rigidBody->velocity().y, 0.0f, 0.05f);
}

TEST_F(SphereOnMeshTest, ABallRestsOnAFlatMeshAtItsRadius) {
    struct Case {
        const char* name;
        bool ballFirst;
        bool facingUp;
        Vec3 scale;
        Vec3 position;
        float turnDegrees;
    };
    // The order of creation decides which of the pair comes first to the collision checks.
    for (const Case& c : {Case{"plain", false, true, Vec3(1), Vec3(0), 0},
                          Case{"ball first", true, true, Vec3(1), Vec3(0), 0},
                          Case{"facing down", false, false, Vec3(1), Vec3(0), 0},
                          Case{"scaled and moved", false, true, {0.5f, 3, 2}, {1, -2, 0.5f}, 0},
                          Case{"upside down", true, true, Vec3(2), {0, 1, 0}, 180}}) {
        engine_.reset();
        SetUp();
        const float radius = 0.5f;
        GameObject* ball = nullptr;
        if (c.ballFirst)
            ball = sphere("Ball", {0.3f, c.position.y + radius + 0.1f, 0.2f}, radius);
        GameObject* floor = square("Floor", 5, c.facingUp);
        floor->transform().setLocalPosition(c.position);
        floor->transform().setLocalScale(c.scale);
        floor->transform().setLocalEulerAngles({c.turnDegrees, 0, 0});
        if (!ball)
            ball = sphere("Ball", {0.3f, c.position.y + radius + 0.1f, 0.2f}, radius);
        RigidBody* rigidBody = body(ball);

        simulate(2.0f);

        Vec3 p = ball->transform().position();
        float surface = c.position.y;
        EXPECT_NEAR(p.y, surface + radius, 0.01f) << c.name;
        EXPECT_NEAR(p.x, 0.3f, 0.01f) << c.name;
        EXPECT_NEAR(p.z, 0.2f, 0.01f) << c.name;
        EXPECT_LT(glm::length(rigidBody->velocity()), 0.05f) << c.name;
        EXPECT_EQ(log(ball).collisions, std::vector<std::string>{"Floor"}) << c.name;
        const Collision& hit = log(floor).lastCollision;
        ASSERT_FALSE(hit.contacts.empty()) << c.name;
        const ContactPoint& contact = hit.contacts.front();
        // From the ball towards the floor, at the foot of the ball, on first touch.
        EXPECT_LT(contact.normal.y, -0.99f) << c.name;
        EXPECT_NEAR(contact.point.x, 0.3f, 0.01f) << c.name;
        EXPECT_NEAR(contact.point.y, surface, 0.05f) << c.name;
        EXPECT_GT(contact.separation, -0.05f) << c.name;
        EXPECT_LT(contact.separation, 0.05f) << c.name;
    }
}

TEST_F(SphereOnMeshTest, AFastSweptBallStopsOnTheSideOfATiltedMeshItCameFrom) {
    GameObject* wall = square("Wall", 10);
    // Tilted 30 degrees about Z: its up side faces up and to -X.
    wall->transform().setLocalEulerAngles({0, 0, 30});
    const Vec3 up =
        glm::normalize(Vec3(-std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f)), 0));
    GameObject* ball = sphere("Ball", up * 6.0f, 0.1f);
    RigidBody* rigidBody = body(ball);
    rigidBody->setContinuousCollision(true);
    // 8 units a step against a wall of no thickness.
    rigidBody->setVelocity(-up * 400.0f);

    simulate(0.2f);

    Vec3 p = ball->transform().position();
    EXPECT_GT(glm::dot(p, up), 0.0f) << "still on the side it came from";
    EXPECT_LT(glm::dot(p, up), 0.3f) << "held against the wall";
    EXPECT_EQ(log(ball).collisions, std::vector<std::string>{"Wall"});
    ASSERT_FALSE(log(ball).lastCollision.contacts.empty());
    EXPECT_GT(glm::dot(log(ball).lastCollision.contacts.front().normal, up), 0.99f);
}

} // namespace
