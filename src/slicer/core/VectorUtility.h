#pragma once
// Points mapped by affine matrices, and the box around a list of points.

#include "platform/core/Math.h"
#include "slicer/core/PlatformTypes.h"

#include <vector>

namespace slicer {

class VectorUtility {
public:
    /// `v` mapped as a point by the top three rows of `matrix`, each row summed left to right:
    /// x' = ((m00 x + m01 y) + m02 z) + m03. No division.
    static Vec3 TransformVector(Vec3 v, const Mat4& matrix) {
        return {matrix[0][0] * v.x + matrix[1][0] * v.y + matrix[2][0] * v.z + matrix[3][0],
                matrix[0][1] * v.x + matrix[1][1] * v.y + matrix[2][1] * v.z + matrix[3][1],
                matrix[0][2] * v.x + matrix[1][2] * v.y + matrix[2][2] * v.z + matrix[3][2]};
    }

    /// The box around all points of `vectors`, each mapped by `matrix` first. Throws
    /// std::out_of_range when `vectors` is empty.
    static Aabb CalculateBounds(const std::vector<Vec3>& vectors, const Mat4& matrix);
    /// The box around all points of `vectors` as they are. Throws std::out_of_range when
    /// `vectors` is empty.
    static Aabb CalculateBounds(const std::vector<Vec3>& vectors);
};

} // namespace slicer
