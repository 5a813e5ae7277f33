#pragma once
// The box of a record's source mesh in its controller's space, kept between gathers: it is
// measured again only when the mesh's data (its version) or the matrix from the mesh's object
// into the controller's space changed, so an unchanged gather does not walk the vertices.

#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Mesh.h"

#include <cstdint>

namespace slicer {

class SourceBounds {
public:
    /// MeshUtility::CalculateBounds(mesh, childTransform, rootTransform), from the last result
    /// when neither the mesh nor the matrix changed since. `mesh` is readable and has vertices.
    platform::Aabb Calculate(const platform::Mesh& mesh, const platform::Transform& childTransform,
                             const platform::Transform& rootTransform);

private:
    platform::ObjectId mesh_;
    uint64_t version_ = 0;
    platform::Mat4 matrix_{0.0f};
    platform::Aabb bounds_;
};

} // namespace slicer
