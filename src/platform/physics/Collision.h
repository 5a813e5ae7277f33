#pragma once
// What a collision-begin hook learns about the contact: the other side, where the two touch and
// how fast they met. Pointers are valid for the duration of the hook only.

#include "platform/core/Math.h"

#include <vector>

namespace platform {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    Vec3 point{0.0f};
    /// Unit normal at the contact, pointing from the other object towards this one.
    Vec3 normal{0.0f};
    /// Distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
};

struct Collision {
    /// The other object's collider, its object and its rigid body (null when it is static).
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    RigidBody* rigidBody = nullptr;
    std::vector<ContactPoint> contacts;
    /// The other object's velocity relative to this one, as they were before the step.
    Vec3 relativeVelocity{0.0f};
};

} // namespace platform
