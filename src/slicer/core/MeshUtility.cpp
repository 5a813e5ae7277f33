/*
 * Makes and refreshes working copies of meshes and measures a mesh in another object's space.
 * Attributes travel one at a time through shared scratch lists: a getter fills a list, the setter
 * takes it, and the next attribute may then reuse it. Refreshing a copy and resetting its texture
 * coordinates share one routine, which leaves the readability checks to its callers.
 */
#include "slicer/core/MeshUtility.h"

#include "platform/core/World.h"
#include "platform/mesh/Mesh.h"
#include "slicer/core/ArgumentMissingError.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/TempCollections.h"
#include "slicer/core/UnreadableMeshError.h"
#include "slicer/core/VectorUtility.h"

namespace slicer {

Mesh* MeshUtility::CopyMesh(const Mesh* origMesh) {
    if (!origMesh)
        return nullptr;
    World& world = World::current();
    // The unique_ptr owns the duplicate until the world adopts it, so a throw while it is being
    // named leaks nothing.
    std::unique_ptr<Mesh> copy = origMesh->duplicate();
    const char* mode = world.isPlaying() ? "Runtime" : "Editor";
    copy->setName(origMesh->name() + " " + mode + " Sliced");
    copy->markDynamic();
    return world.adopt(std::move(copy));
}

void MeshUtility::CopyMesh(const Mesh* sourceMesh, Mesh* destMesh) {
    if (!sourceMesh)
        throw ArgumentMissingError("MeshUtility::CopyMesh", "sourceMesh");
    if (!destMesh)
        throw ArgumentMissingError("MeshUtility::CopyMesh", "destMesh");
    // A mesh copied onto itself is already what the copy would make of it.
    if (sourceMesh == destMesh)
        return;
    UnreadableMeshError::Check(*sourceMesh, "MeshUtility::CopyMesh", "sourceMesh");
    // Clearing waits until the checks have passed, so a refused source leaves the destination as
    // it was.
    destMesh->clear();
    sourceMesh->getVertices(TempCollections::Vec3s);
    destMesh->setVertices(TempCollections::Vec3s);
    sourceMesh->getNormals(TempCollections::Vec3s);
    destMesh->setNormals(TempCollections::Vec3s);
    CopyUVs(*sourceMesh, *destMesh);
    sourceMesh->getColors(TempCollections::Colors);
    destMesh->setColors(TempCollections::Colors);
    sourceMesh->getTangents(TempCollections::Vec4s);
    destMesh->setTangents(TempCollections::Vec4s);

    destMesh->setSubMeshCount(sourceMesh->subMeshCount());
    for (int i = 0; i < sourceMesh->subMeshCount(); ++i) {
        sourceMesh->getIndices(i, TempCollections::Integers);
        // The indices arrive with their base vertex added, so 0 goes in as the new one: index 5
        // with base 100 is stored as 105, and passing 100 again would make it 205.
        destMesh->setIndices(i, TempCollections::Integers, sourceMesh->topology(i), true, 0);
    }
}

void MeshUtility::ResetUV(const Mesh& sourceMesh, Mesh& destMesh) {
    UnreadableMeshError::Check(sourceMesh, "MeshUtility::ResetUV", "sourceMesh");
    UnreadableMeshError::Check(destMesh, "MeshUtility::ResetUV", "destMesh");
    CopyUVs(sourceMesh, destMesh);
}

void MeshUtility::CopyUVs(const Mesh& sourceMesh, Mesh& destMesh) {
    for (int channel = 0; channel < 7; ++channel) {
        // The element type of the list sets how many components are written, hence one branch per
        // dimension.
        switch (sourceMesh.uvDimension(channel)) {
        case 4:
            sourceMesh.getUVs(channel, TempCollections::Vec4s);
            destMesh.setUVs(channel, TempCollections::Vec4s);
            break;
        case 3:
            sourceMesh.getUVs(channel, TempCollections::Vec3s);
            destMesh.setUVs(channel, TempCollections::Vec3s);
            break;
        case 2:
            sourceMesh.getUVs(channel, TempCollections::Vec2s);
            destMesh.setUVs(channel, TempCollections::Vec2s);
            break;
        default:
            break;
        }
    }
}

Aabb MeshUtility::CalculateBounds(const Mesh& mesh, const Transform& childTransform,
                                  const Transform& rootTransform) {
    UnreadableMeshError::Check(mesh, "MeshUtility::CalculateBounds", "mesh");
    mesh.getVertices(TempCollections::Vec3s);
    Aabb box = VectorUtility::CalculateBounds(
        TempCollections::Vec3s, MatrixUtility::BuildTransformMatrix(childTransform, rootTransform));
    // Clearing drops the positions but keeps the list's capacity for its next user.
    TempCollections::Vec3s.clear();
    return box;
}

} // namespace slicer
