#pragma once
// Where a mesh's data goes when it is uploaded: the renderer's buffers, when a renderer exists.
// Headless there is none, and an upload only marks the mesh.

#include "platform/core/Current.h"

namespace platform {

class Mesh;

class MeshUploader : public Current<MeshUploader> {
public:
    static constexpr const char* serviceName = "MeshUploader";

    virtual ~MeshUploader() = default;
    /// Copies the mesh's data now; upload(false) drops it right after.
    virtual void upload(const Mesh& mesh) = 0;
};

} // namespace platform
