/*
 * Holds the mesh an object shows and swaps it for a private copy when mesh() is first called. The
 * World owns the copy, and both Refs then point to it, so later calls return it directly.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

const ComponentKind& MeshFilter::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::sharedMesh_);
    return kind;
}

void MeshFilter::setSharedMesh(Mesh* mesh) {
    sharedMesh_ = mesh;
    gameObject().markChanged();
}

Mesh* MeshFilter::mesh() {
    Mesh* shared = sharedMesh_.get();
    if (!shared || shared == ownMesh_.get())
        return shared;
    // A new shared mesh was set since the last copy: the old copy is no longer shown.
    onDestroy();
    std::unique_ptr<Mesh> copy = shared->duplicate();
    copy->setName(shared->name() + " (Instance)");
    ownMesh_ = World::current().adopt(std::move(copy));
    sharedMesh_ = ownMesh_;
    gameObject().markChanged();
    return ownMesh_.get();
}

// Also called by mesh() to discard an outdated copy, so it must cope with there being none.
void MeshFilter::onDestroy() {
    if (Mesh* own = ownMesh_.get())
        World::current().destroy(*own);
}

} // namespace platform
