#include "slicer/core/MatrixUtility.h"

#include "platform/core/Transform.h"

namespace slicer {

Mat4 MatrixUtility::BuildTransformMatrix(const Transform& childTransform,
                                         const Transform& rootTransform) {
    return rootTransform.worldToLocal() * childTransform.localToWorld();
}

Mat4 MatrixUtility::BuildInverseTransformMatrix(const Transform& childTransform,
                                                const Transform& rootTransform) {
    return BuildTransformMatrix(rootTransform, childTransform);
}

} // namespace slicer
