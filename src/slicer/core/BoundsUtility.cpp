/*
 * Grows boxes by other boxes and carries them between spaces by way of their corner points. To
 * change space, a box is written out as corners into the scratch list in TempCollections, and the
 * mapped corners are bounded again. That list is shared, so code around these calls must not keep
 * points of its own in it.
 */
#include "slicer/core/BoundsUtility.h"

#include "platform/physics/BoxCollider.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/TempCollections.h"
#include "slicer/core/VectorUtility.h"

namespace slicer {

Aabb BoundsUtility::Encapsulate(const Aabb& boundA, const OptionalAabb& boundB) {
    return Encapsulate(boundB, boundA);
}

Aabb BoundsUtility::Encapsulate(const OptionalAabb& boundA, const Aabb& boundB) {
    Aabb box = boundB;
    if (boundA)
        box.encapsulate(*boundA);
    return box;
}

OptionalAabb BoundsUtility::Encapsulate(const OptionalAabb& boundA, const OptionalAabb& boundB) {
    return unite(boundA, boundB);
}

Aabb BoundsUtility::Encapsulate(const std::vector<Vec3>& vectors) {
    return VectorUtility::CalculateBounds(vectors);
}

void BoundsUtility::GetVerts(const Aabb& bounds, std::vector<Vec3>& vectors) {
    Vec3 low = bounds.min();
    Vec3 high = low + bounds.size();
    vectors.clear();
    vectors.push_back({low.x, low.y, low.z});
    vectors.push_back({high.x, low.y, low.z});
    vectors.push_back({low.x, low.y, high.z});
    vectors.push_back({high.x, low.y, high.z});
    vectors.push_back({low.x, high.y, low.z});
    vectors.push_back({high.x, high.y, low.z});
    vectors.push_back({low.x, high.y, high.z});
    vectors.push_back({high.x, high.y, high.z});
}

Aabb BoundsUtility::AsBounds(const BoxCollider& boxCollider) {
    return Aabb::fromCenterSize(boxCollider.center(), boxCollider.size());
}

Aabb BoundsUtility::CalculateBounds(const Aabb& bounds, const Transform& childTransform,
                                    const Transform& rootTransform) {
    // GetVerts clears the list before filling it. Bounding mapped corners keeps the result
    // axis-aligned: a cube of side 2 turned 45 degrees about y comes out about 2.83 wide in x and
    // z.
    GetVerts(bounds, TempCollections::Vec3s);
    Aabb box = VectorUtility::CalculateBounds(
        TempCollections::Vec3s, MatrixUtility::BuildTransformMatrix(childTransform, rootTransform));
    // Clearing a vector keeps its capacity, so the next call can fill it without allocating.
    TempCollections::Vec3s.clear();
    return box;
}

} // namespace slicer
