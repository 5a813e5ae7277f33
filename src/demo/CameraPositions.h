#pragma once
// One authored view of a demo scene: the object whose pose the camera moves to, and the text
// appended to the description while the view is current. In scene files:
//   {"ViewTransform": {"ref": "view1", "component": "Transform"}, "ViewText": "..."}

#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <string>

namespace slicer {

struct CameraPositions {
    /// The camera's goal position and rotation.
    platform::Ref<platform::Transform> ViewTransform;
    std::string ViewText;
};

} // namespace slicer

template <>
struct platform::FieldCodec<slicer::CameraPositions> {
    static void read(const nlohmann::json& j, slicer::CameraPositions& out, FieldReader& r);
    static nlohmann::json write(const slicer::CameraPositions& view, FieldWriter& w);
};
