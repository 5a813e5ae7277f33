#pragma once
// Normals and tangents recomputed from a mesh's positions, for a mesh whose shape was changed
// (stretched unevenly, say) so that the normals it came with no longer stand on its faces, or
// for one made by code.

#include "platform/mesh/Mesh.h"

namespace platform {

class MeshNormals {
public:
    /// Each vertex's normal becomes the area-weighted mean of the normals of the triangles that
    /// use it; vertices that no triangle uses keep theirs (0 when the mesh had none). Vertices
    /// that lie together but are separate (a hard edge) stay separate. The mesh must be
    /// readable.
    static void recalculateNormals(Mesh& mesh);
    /// Tangents along the direction in which channel 0's u grows, made perpendicular to the
    /// normals, with the handedness of (normal, tangent, v direction) in w. Triangles whose
    /// texture coordinates collapse are left out; a vertex that so has no direction of u gets
    /// some unit vector perpendicular to its normal. Without channel 0 or normals the tangents
    /// are removed. The mesh must be readable.
    static void recalculateTangents(Mesh& mesh);
};

} // namespace platform
