#pragma once
// Owns a sliced mesh after its slicer was finalized: the mesh lives as long as this component
// and is destroyed with it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/mesh/Mesh.h"

namespace slicer {

class FinalizedSlicedMesh : public platform::Component {
public:
    DECLARE_COMPONENT()

    platform::Ref<platform::Mesh> SlicedMesh;

    void onDestroy() override;
};

} // namespace slicer
