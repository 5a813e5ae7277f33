#pragma once
// Names the mesh an object shows. The shared mesh is usually an asset used by many objects;
// mesh() gives this object a private copy that it may change without touching the others.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

#include <memory>

class MeshFilter : public Component {
public:
    DECLARE_COMPONENT()

    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void setSharedMesh(Mesh* mesh) { sharedMesh_ = mesh; }

    /// This filter's own copy of its shared mesh, made on first access and then used as the
    /// shared mesh; the filter owns it. nullptr when there is no shared mesh.
    Mesh* mesh();

private:
    Ref<Mesh> sharedMesh_;
    std::unique_ptr<Mesh> ownMesh_;
};
