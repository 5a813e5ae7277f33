#pragma once
// A mesh whose data is no longer kept on the processor side (a finalized one, say) was given to
// an operation that reads or writes its vertices; names the operation, the parameter and the
// mesh.

#include <stdexcept>
#include <string>

#include "slicer/core/PlatformTypes.h"

namespace slicer {

class UnreadableMeshError : public std::invalid_argument {
public:
    UnreadableMeshError(const std::string& operation, std::string paramName,
                        const std::string& meshName)
        : std::invalid_argument(operation + ": the mesh " + paramName + " (\"" + meshName +
                                "\") is not readable"),
          paramName_(std::move(paramName)) {}

    const std::string& paramName() const { return paramName_; }

    /// Throws for `mesh` when it is not readable.
    static void Check(const Mesh& mesh, const char* operation, const char* paramName);

private:
    std::string paramName_;
};

} // namespace slicer
