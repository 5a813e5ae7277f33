#pragma once
// A readable mesh as JSON, for scenes that carry meshes made at run time (sliced copies, say):
//   {"name": "...", "dynamic": true, "vertices": [x, y, z, ...], "normals": [...],
//    "tangents": [x, y, z, w, ...], "colors": [r, g, b, a, ...],
//    "uvs": [{"channel": 0, "dimension": 2, "values": [u, v, ...]}],
//    "subMeshes": [{"topology": "triangles", "baseVertex": 0, "indices": [...]}],
//    "bounds": {"center": [...], "extents": [...]}}
// Per-vertex lists are flat and either empty (left out) or one entry per vertex.

#include "platform/core/FieldCodec.h"
#include "platform/mesh/Mesh.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace platform {

class MeshJson {
public:
    /// `mesh` must be readable.
    static nlohmann::json write(const Mesh& mesh);
    /// The mesh `json` describes. Refuses, through `reader`, unknown keys, lists of the wrong
    /// length, channels and dimensions out of range, unknown topologies and indices that leave
    /// the vertices.
    static std::unique_ptr<Mesh> read(const nlohmann::json& json, FieldReader& reader);
};

} // namespace platform
