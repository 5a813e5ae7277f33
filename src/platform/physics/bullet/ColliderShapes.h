#pragma once
// The Bullet shapes of the collider kinds.

#include "platform/core/Math.h"

#include <memory>

class btCollisionShape;

namespace platform {

class Collider;

/// A new Bullet shape of `collider` at world `scale`; `convex` asks for one that a dynamic body
/// can carry. Null when there is nothing to collide with (a mesh collider without a mesh).
std::unique_ptr<btCollisionShape> makeShape(const Collider& collider, Vec3 scale, bool convex);

} // namespace platform
