#pragma once
// An engine fixture for tween tests: objects at a given pose and the engine's tween manager.

#include "support/EngineFixture.h"

#include "platform/tween/TweenManager.h"

#include <cmath>

using namespace platform;

class TweenFixture : public EngineFixture {
protected:
    TweenManager& tweens() { return engine().tweens(); }

    Transform& object(Vec3 position = Vec3(0.0f), Transform* parent = nullptr) {
        Transform& t = engine().world().createObject("Tweened", parent)->transform();
        t.setPosition(position);
        return t;
    }

    /// The angle in degrees about world up from +z to the object's forward, in [0, 360).
    static float yaw(const Transform& t) {
        Vec3 f = t.forward();
        float degrees = glm::degrees(std::atan2(f.x, f.z));
        return degrees < -0.01f ? degrees + 360.0f : degrees;
    }
};
