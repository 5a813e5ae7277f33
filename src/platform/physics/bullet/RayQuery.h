#pragma once
// Line casts against Bullet's world.

#include "platform/core/Math.h"
#include "platform/physics/LinecastHit.h"

#include <optional>

namespace platform {

class BulletWorld;

/// The nearest live collider (triggers included) on the segment from `from` to `to`; bodies
/// whose object or colliders are gone but not yet removed are passed through.
std::optional<LinecastHit> nearestHit(BulletWorld& world, Vec3 from, Vec3 to);

} // namespace platform
