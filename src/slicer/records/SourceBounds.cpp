#include "slicer/records/SourceBounds.h"

#include "slicer/core/MatrixUtility.h"
#include "slicer/core/VectorUtility.h"

#include <cstring>

namespace slicer {

platform::Aabb SourceBounds::Calculate(const platform::Mesh& mesh,
                                       const platform::Transform& childTransform,
                                       const platform::Transform& rootTransform) {
    platform::Mat4 matrix = MatrixUtility::BuildTransformMatrix(childTransform, rootTransform);
    // Compared by bits, so that a cached box is the one the same inputs would give.
    if (mesh.objectId() == mesh_ && mesh.version() == version_ &&
        std::memcmp(&matrix, &matrix_, sizeof matrix) == 0)
        return bounds_;
    // What MeshUtility::CalculateBounds computes, read in place instead of through a copy.
    bounds_ = VectorUtility::CalculateBounds(mesh.vertices(), matrix);
    mesh_ = mesh.objectId();
    version_ = mesh.version();
    matrix_ = matrix;
    return bounds_;
}

} // namespace slicer
