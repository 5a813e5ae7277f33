#pragma once
// The version a mesh had when a record last used it, kept beside the record's slice hash: that
// hash (saved with the scene, so it must not hold the process-wide version) takes only the
// mesh's identity and first vertex, so an edit elsewhere in the mesh shows only here.

#include "platform/mesh/Mesh.h"

#include <cstdint>

namespace slicer {

class MeshVersionMark {
public:
    /// True when `mesh` is present and changed (or is another mesh) since the last Mark.
    bool Differs(const platform::Mesh* mesh) const { return mesh && mesh->version() != version; }
    void Mark(const platform::Mesh& mesh) { version = mesh.version(); }

private:
    // Versions start at 1, so a new mark differs from every mesh.
    uint64_t version = 0;
};

} // namespace slicer
