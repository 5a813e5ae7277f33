// Physics materials: a body rebounds as bouncy as both sides of the contact are (each child of a
// compound with its own material), and scene files author materials, a malformed one being
// refused with the file and the field named.

#include "platform/core/SceneError.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/SceneFixture.h"

namespace {

using platform::PhysicsMaterial;

struct BounceCase {
    const char* name;
    /// False: a sphere of `lowerBounciness` on its own; true: a body whose first child, a box
    /// above, has `upperBounciness` and whose second, the sphere below, `lowerBounciness`.
    bool compound;
    float upperBounciness;
    float lowerBounciness;
    bool rebounds;
};

class BounceTest : public PhysicsFixture, public ::testing::WithParamInterface<BounceCase> {
protected:
    /// Drops a body whose lowest point starts 2.5 above a fully bouncy floor, resting at y = 1.
    GameObject* drop(const BounceCase& c) {
        GameObject* floor = box("Floor", {0, 0, 0}, {10, 1, 10});
        floor->getComponent<Collider>()->setMaterial({0.6f, 1.0f});
        if (!c.compound) {
            GameObject* ball = sphere("Ball", {0, 3, 0}, 0.5f);
            ball->getComponent<Collider>()->setMaterial({0.6f, c.lowerBounciness});
            body(ball);
            return ball;
        }
        GameObject* toy = engine().world().createObject("Toy");
        toy->transform().setPosition({0, 3, 0});
        toy->addComponent<ContactLog>();
        GameObject* upper = box("Upper", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, false, &toy->transform());
        upper->getComponent<Collider>()->setMaterial({0.6f, c.upperBounciness});
        GameObject* lower = sphere("Lower", {0, 0, 0}, 0.5f, &toy->transform());
        lower->getComponent<Collider>()->setMaterial({0.6f, c.lowerBounciness});
        body(toy);
        return toy;
    }

    /// How high above its resting height the body rises within 1.5 s of first touching.
    float reboundHeight(GameObject* dropped) {
        float restHeight = 1.0f;
        for (int i = 0; i < 180 && log(dropped).collisions.empty(); ++i)
            engine().step(frame);
        EXPECT_FALSE(log(dropped).collisions.empty());
        float highest = dropped->transform().position().y;
        for (int i = 0; i < 90; ++i) {
            engine().step(frame);
            highest = std::max(highest, dropped->transform().position().y);
        }
        return highest - restHeight;
    }
};

TEST_P(BounceTest, DroppedBodyReboundsOnlyWhenItsTouchingColliderIsBouncy) {
    const BounceCase& c = GetParam();
    GameObject* dropped = drop(c);

    float rebound = reboundHeight(dropped);

    if (c.rebounds)
        EXPECT_GT(rebound, 0.5f);
    else
        EXPECT_LT(rebound, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Materials, BounceTest,
                         ::testing::Values(BounceCase{"bouncySphere", false, 0, 0.8f, true},
                                           BounceCase{"dullSphere", false, 0, 0.0f, false},
                                           BounceCase{"bouncyLowerChild", true, 0, 0.8f, true},
                                           BounceCase{"bouncyUpperChild", true, 0.8f, 0, false}),
                         [](const auto& param) { return std::string(param.param.name); });

class MaterialSceneTest : public SceneFixture {
protected:
    /// Opens a scene of one sphere collider whose component JSON ends with `fields`.
    void openSphere(const std::string& fields) {
        start({{"scenes/drop.json", R"({"objects": [{"name": "Ball", "components": [)"
                                    R"({"type": "SphereCollider", "radius": 0.5)" +
                                        fields + "}]}]}"}});
        engine().scenes().open(0);
    }
    PhysicsMaterial ballMaterial() {
        return engine().world().find("Ball")->getComponent<Collider>()->material();
    }
};

TEST_F(MaterialSceneTest, SceneAuthorsAMaterialAndOmittedKeysKeepTheirDefaults) {
    openSphere(R"(, "material": {"friction": 0.2, "bounciness": 0.9})");
    EXPECT_EQ(ballMaterial(), (PhysicsMaterial{0.2f, 0.9f}));

    openSphere(R"(, "material": {"bounciness": 0.5})");
    EXPECT_EQ(ballMaterial(), (PhysicsMaterial{0.6f, 0.5f}));

    openSphere("");
    EXPECT_EQ(ballMaterial(), (PhysicsMaterial{0.6f, 0.0f}));
}

struct BadMaterial {
    const char* name;
    const char* material;
    const char* expected;
};

class BadMaterialTest : public MaterialSceneTest,
                        public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(BadMaterialTest, IsRefusedNamingTheFileAndTheField) {
    const BadMaterial& bad = GetParam();
    try {
        openSphere(std::string(R"(, "material": )") + bad.material);
        FAIL() << "the scene loaded";
    } catch (const SceneError& error) {
        std::string message = error.what();
        for (const char* part : {"drop.json", "/objects/0/components/0/material",
                                 "field \"material\" of SphereCollider", bad.expected})
            EXPECT_NE(message.find(part), std::string::npos) << part << " not in: " << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaterialTest,
    ::testing::Values(BadMaterial{"notAnObject", "0.5", "expected a physics material"},
                      BadMaterial{"frictionNotANumber", R"({"friction": "high"})",
                                  "\"friction\" as a number of 0 or more"},
                      BadMaterial{"negativeFriction", R"({"friction": -1})",
                                  "\"friction\" as a number of 0 or more"},
                      BadMaterial{"bouncinessAboveOne", R"({"bounciness": 1.5})",
                                  "\"bounciness\" as a number in 0...1"},
                      BadMaterial{"unknownKey", R"({"bounce": 1})", "not \"bounce\""}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
