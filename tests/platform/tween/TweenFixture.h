#pragma once
// An engine fixture for tween tests: objects at a given pose, the engine's tween manager, and a
// component with a plain float for value tweens.

#include "support/EngineFixture.h"

#include "platform/core/ComponentKind.h"
#include "platform/tween/TweenManager.h"

#include <cmath>

/// A component holding one float, the kind of value an image's fill amount is.
class Gauge : public Component {
    DECLARE_COMPONENT()

public:
    static float get(Object& gauge) { return static_cast<Gauge&>(gauge).level; }
    static void set(Object& gauge, float level) { static_cast<Gauge&>(gauge).level = level; }

    float level = 0.0f;
};

inline const ComponentKind& Gauge::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Gauge>("Gauge");
    return kind;
}

class TweenFixture : public EngineFixture {
protected:
    TweenManager& tweens() { return engine().tweens(); }

    Transform& object(Vec3 position = Vec3(0.0f), Transform* parent = nullptr) {
        Transform& t = engine().createObject("Tweened", parent)->transform();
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
