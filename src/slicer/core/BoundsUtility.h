#pragma once
// Unions of optional boxes, box corners, and boxes carried from a child's space into a slicer's
// root space (by their 8 corners, so a rotation between the two enlarges the box).

#include "platform/core/Math.h"
#include "slicer/core/PlatformTypes.h"

#include <vector>

namespace slicer {

class BoundsUtility {
public:
    /// `boundA` grown to include `boundB` when it is present.
    static Aabb Encapsulate(const Aabb& boundA, const OptionalAabb& boundB);
    /// `boundB` grown to include `boundA` when it is present.
    static Aabb Encapsulate(const OptionalAabb& boundA, const Aabb& boundB);
    /// Absent only when both are absent.
    static OptionalAabb Encapsulate(const OptionalAabb& boundA, const OptionalAabb& boundB);
    /// The box around the points of `vectors` as they are. Throws std::out_of_range when
    /// `vectors` is empty.
    static Aabb Encapsulate(const std::vector<Vec3>& vectors);

    /// Replaces `vectors` with the 8 corners of `bounds`: x varies fastest, then z, then y.
    static void GetVerts(const Aabb& bounds, std::vector<Vec3>& vectors);

    /// The collider's own box in its object's space: its centre and size.
    static Aabb AsBounds(const BoxCollider& boxCollider);

    /// The root-space box around `bounds` given in the child's space. Uses and empties
    /// TempCollections::Vec3s.
    static Aabb CalculateBounds(const Aabb& bounds, const Transform& childTransform,
                                const Transform& rootTransform);
};

} // namespace slicer
