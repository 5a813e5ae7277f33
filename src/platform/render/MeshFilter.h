#pragma once
// Names the mesh an object shows. The shared mesh is usually an asset used by many objects;
// mesh() gives this object a private copy that it may change without touching the others.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/mesh/Mesh.h"

#include <memory>

namespace platform {

class MeshFilter : public Component {
public:
    DECLARE_COMPONENT()

    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void setSharedMesh(Mesh* mesh);

    /// This filter's own copy of its shared mesh, made on first access and then used as the
    /// shared mesh; it belongs to the scene and goes with this filter. nullptr when there is no
    /// shared mesh.
    Mesh* mesh();

    void onDestroy() override;

private:
    Ref<Mesh> sharedMesh_;
    Ref<Mesh> ownMesh_;
};

} // namespace platform
