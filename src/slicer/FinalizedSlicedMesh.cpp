/*
 * Ties the lifetime of a finalized mesh to this component: onDestroy passes the mesh to
 * SafeDestroy and does nothing when the reference is already empty.
 */
#include "slicer/FinalizedSlicedMesh.h"

#include "platform/core/ComponentKind.h"
#include "slicer/SlicerController.h"

namespace slicer {

const platform::ComponentKind& FinalizedSlicedMesh::staticKind() {
    static const platform::ComponentKind kind =
        platform::ComponentKind::define<FinalizedSlicedMesh>("FinalizedSlicedMesh")
            .field("SlicedMesh", &FinalizedSlicedMesh::SlicedMesh);
    return kind;
}

void FinalizedSlicedMesh::onDestroy() {
    if (platform::Mesh* mesh = SlicedMesh.get())
        SlicerController::SafeDestroy(*mesh);
}

} // namespace slicer
