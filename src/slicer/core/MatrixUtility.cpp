#include "slicer/core/MatrixUtility.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace slicer {

Mat4 MatrixUtility::BuildTransformMatrix(const Transform& childTransform,
                                         const Transform& rootTransform) {
    // Below the root, the product of the local matrices on the way down is the same map
    // without inverting the root's world matrix, which has no inverse when something above
    // the root is scaled to zero.
    Mat4 path(1.0f);
    for (const Transform* t = &childTransform; t; t = t->parent()) {
        if (t == &rootTransform)
            return path;
        path = t->localMatrix() * path;
    }
    return rootTransform.worldToLocal() * childTransform.localToWorld();
}

Mat4 MatrixUtility::BuildInverseTransformMatrix(const Transform& childTransform,
                                                const Transform& rootTransform) {
    return BuildTransformMatrix(rootTransform, childTransform);
}

Mat4 MatrixUtility::Inverse(const Mat4& matrix) {
    const glm::dmat3 linear{glm::mat3(matrix)};
    const double determinant = glm::determinant(linear);
    if (determinant != 0.0 && std::isfinite(determinant))
        return glm::inverse(matrix);
    // (AᵀA + λI)⁻¹Aᵀ: finite for every A, and close to the least-squares inverse; λ is tiny
    // beside the matrix's own scale, and large enough that its cube does not vanish, so that even
    // a zero matrix inverts (to zero).
    const glm::dmat3 gram = glm::transpose(linear) * linear;
    const double lambda = std::max(1e-12 * (gram[0][0] + gram[1][1] + gram[2][2]), 1e-90);
    const glm::dmat3 pseudo = glm::inverse(gram + glm::dmat3(lambda)) * glm::transpose(linear);
    Mat4 inverse{glm::mat3(pseudo)};
    inverse[3] = glm::vec4(-(glm::mat3(pseudo) * glm::vec3(matrix[3])), 1.0f);
    return inverse;
}

} // namespace slicer
