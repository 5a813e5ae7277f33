/*
 * Lets an operation stop before it touches vertices: a readable mesh passes, any other throws.
 */
#include "slicer/core/UnreadableMeshError.h"

#include "platform/mesh/Mesh.h"

namespace slicer {

void UnreadableMeshError::Check(const Mesh& mesh, const char* operation, const char* paramName) {
    if (!mesh.isReadable())
        throw UnreadableMeshError(operation, paramName, mesh.name());
}

} // namespace slicer
