#pragma once
// A rigid body of a demo scene with the world pose it had when the scene started, so that
// switching slicing can put it back there, at rest.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"

namespace slicer {

class TrackedPhysicsObject {
public:
    /// Records `body`'s current world position and rotation.
    explicit TrackedPhysicsObject(platform::RigidBody& body);

    /// Stops the body and puts it back on the recorded pose; nothing when it was destroyed.
    void Reset();

    platform::Ref<platform::RigidBody> Body;
    platform::Vec3 Position{0.0f};
    platform::Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace slicer
