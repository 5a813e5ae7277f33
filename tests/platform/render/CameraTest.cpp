// The main camera is the first one enabled, and a screen point becomes a ray from the near plane
// through the field of view, turned with the camera.

#include "platform/render/Camera.h"
#include "support/EngineFixture.h"
#include "support/ExpectNear.h"

#include <cmath>

using namespace platform;

namespace {

using Cameras = EngineFixture;

// Follows the order in which cameras became enabled, which is not the order of their creation once
// one has been switched off and on.
TEST_F(Cameras, TheMainCameraIsTheEnabledOneEnabledFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* hidden = engine().world().createObject("Hidden");
    // Deactivated before the camera is added, so this camera is at no time enabled on an active
    // object.
    hidden->setActive(false);
    hidden->addComponent<Camera>();
    auto* first = engine().world().createObject("First")->addComponent<Camera>();
    auto* second = engine().world().createObject("Second")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), first) << "a camera on an inactive object does not count";

    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Enabling puts the camera at the end of the order, so the one that took over stays the main
    // camera.
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), second) << "re-enabled, it comes after the others";

    engine().world().destroy(second->gameObject());
    // The main camera is read after a step has followed the destroy; the first camera is then the
    // only one left on an active object.
    engine().step(frame);
    EXPECT_EQ(Camera::main(), first);
    EXPECT_NE(engine().kinds().find("Camera"), nullptr) << "scene files may name it";
}

// The expected direction is written unnormalised, so that it can be read off as whole units aside,
// up and ahead.
struct RayCase {
    const char* name;
    Vec2 screenPoint;
    Vec3 eulerDegrees;
    Vec3 direction; // before normalising
};

TEST_F(Cameras, AScreenPointIsARayFromTheNearPlaneThroughTheFieldOfView) {
    // Gives an aspect of 2, on which the sideways figures below rest.
    Camera::setScreenSize({200, 100});
    GameObject* object = engine().world().createObject("Camera");
    object->transform().setPosition({1, 2, 3});
    auto* camera = object->addComponent<Camera>();
    camera->fieldOfView = 90.0f; // one unit ahead, the view spans one unit up and down
    camera->nearClipPlane = 0.5f;
    // With a 90 degree field, the point (200, 100) is one half-height up and, by the aspect, two
    // across, at one ahead: (2, 1, 1). Turned 90 degrees about x, forward becomes -y and up
    // becomes +z, so the top centre gives (0, -1, 1).
    const RayCase cases[] = {
        {"centre", {100, 50}, {0, 0, 0}, {0, 0, 1}},
        {"top right, aspect 2", {200, 100}, {0, 0, 0}, {2, 1, 1}},
        {"bottom left", {0, 0}, {0, 0, 0}, {-2, -1, 1}},
        {"centre, turned to +x", {100, 50}, {0, 90, 0}, {1, 0, 0}},
        {"top, looking down", {100, 100}, {90, 0, 0}, {0, -1, 1}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        object->transform().setEulerAngles(c.eulerDegrees);
        Ray ray = camera->screenPointToRay(c.screenPoint);
        Vec3 direction = glm::normalize(c.direction);
        expectNear(ray.direction, direction);
        // Measured along the camera's forward axis, not along the ray: for the top right corner
        // the origin is 0.5 ahead but about 1.22 away.
        float ahead = glm::dot(ray.origin - Vec3(1, 2, 3), object->transform().forward());
        EXPECT_NEAR(ahead, 0.5f, 1e-5f) << "the origin lies on the near plane";
        // A zero cross product means that the origin lies on the line from the camera along the
        // ray.
        expectNear(glm::cross(ray.origin - Vec3(1, 2, 3), direction), Vec3(0.0f));
    }
}

// A point on a screen ray shows at that screen point, at its distance ahead, both ways round
// and in both projections; an orthographic camera's rays are parallel.
TEST_F(Cameras, WorldToScreenIsTheInverseOfTheScreenRay) {
    Camera::setScreenSize({200, 100});
    GameObject* object = engine().world().createObject("Camera");
    object->transform().setPosition({1, 2, 3});
    object->transform().setEulerAngles({20, 40, 0});
    auto* camera = object->addComponent<Camera>();
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        camera->orthographicSize = 2.0f;
        for (Vec2 point : {Vec2(100, 50), Vec2(10, 90), Vec2(180, 5)}) {
            Ray ray = camera->screenPointToRay(point);
            // Any distance along the ray must show at the same screen point; 7 puts the point well
            // past the origin.
            Vec3 far = ray.origin + ray.direction * 7.0f;
            Vec3 shown = camera->worldToScreenPoint(far);
            EXPECT_NEAR(shown.x, point.x, 1e-3f) << orthographic;
            EXPECT_NEAR(shown.y, point.y, 1e-3f) << orthographic;
            // The z of a screen point is the distance ahead of the camera, which is less than the
            // distance to the point when the ray is slanted.
            float ahead = glm::dot(far - Vec3(1, 2, 3), object->transform().forward());
            EXPECT_NEAR(shown.z, ahead, 1e-4f) << orthographic;
        }
    }
    // The loop ends with the orthographic pass, so from here on the camera is orthographic and
    // even a corner ray runs straight ahead.
    expectNear(camera->screenPointToRay({0, 0}).direction, object->transform().forward());
    // The size of 2 is half the view's height, so the top right corner lies 2 up and, times the
    // aspect of 2, 4 to the right.
    Vec3 corner = camera->screenPointToRay({200, 100}).origin - object->transform().position();
    EXPECT_NEAR(glm::dot(corner, object->transform().up()), 2.0f, 1e-5f) << "half height 2";
    EXPECT_NEAR(glm::dot(corner, object->transform().right()), 4.0f, 1e-5f) << "aspect 2";
}

} // namespace
