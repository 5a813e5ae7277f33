#pragma once
// What a line cast met.

#include "platform/core/Math.h"

namespace platform {

class Collider;

/// The nearest collider a line cast met; the pointer is valid for the calling code only.
struct LinecastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    /// The surface normal at the hit, facing the start of the line.
    Vec3 normal{0.0f};
    /// Distance from the start of the line to the hit.
    float distance = 0.0f;
};

} // namespace platform
