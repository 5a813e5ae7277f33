#include "platform/render/MeshFilter.h"

#include "platform/core/ComponentKind.h"

namespace platform {

const ComponentKind& MeshFilter::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::sharedMesh_);
    return kind;
}

Mesh* MeshFilter::mesh() {
    Mesh* shared = sharedMesh_.get();
    if (!shared || shared == ownMesh_.get())
        return shared;
    // A new shared mesh was set since the last copy: the old copy is no longer shown.
    ownMesh_ = shared->duplicate();
    ownMesh_->setName(shared->name() + " (Instance)");
    sharedMesh_ = ownMesh_.get();
    return ownMesh_.get();
}

} // namespace platform
