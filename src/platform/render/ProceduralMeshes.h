#pragma once
// The built-in meshes ("builtin:cube" and so on): unit-sized shapes centred on the origin with
// outward normals, tangents (w = handedness) and texture coordinates in channel 0, wound
// counter-clockwise seen from outside.

#include "platform/mesh/Mesh.h"

#include <memory>
#include <string_view>

namespace platform {

class ProceduralMeshes {
public:
    /// "cube", "sphere", "torus", "cylinder" or "quad"; nullptr for any other name.
    static std::unique_ptr<Mesh> create(std::string_view name);

    /// Side 1; each face has its own four vertices and the whole texture.
    static std::unique_ptr<Mesh> cube();
    /// Radius 0.5; u runs around the y axis, v from the bottom pole to the top.
    static std::unique_ptr<Mesh> sphere();
    /// Ring radius 0.5 about the y axis, tube radius 0.2.
    static std::unique_ptr<Mesh> torus();
    /// Radius 0.5, height 2 along y, with capped ends.
    static std::unique_ptr<Mesh> cylinder();
    /// Side 1 in the xy plane, facing -z.
    static std::unique_ptr<Mesh> quad();
};

} // namespace platform
