#pragma once
// Matrices that carry points between an object's space and the space of a slicer's root object.

#include "platform/core/Math.h"
#include "slicer/core/PlatformTypes.h"

namespace slicer {

class MatrixUtility {
public:
    /// root's world-to-local x child's local-to-world: maps points of the child's space into the
    /// root's space.
    static Mat4 BuildTransformMatrix(const Transform& childTransform,
                                     const Transform& rootTransform);
    /// The reverse mapping, from the root's space into the child's space.
    static Mat4 BuildInverseTransformMatrix(const Transform& childTransform,
                                            const Transform& rootTransform);
    /// The general inverse of an affine `matrix`. A singular one (an object scaled to zero on
    /// an axis) has none; it gets the least-squares inverse instead, which maps every point to
    /// a finite one that `matrix` takes as near the point as it can.
    static Mat4 Inverse(const Mat4& matrix);
};

} // namespace slicer
