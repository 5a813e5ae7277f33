/*
 * Converts a camera view to and from its scene-file object, handing the transform reference to the
 * codec for Ref and refusing unknown keys.
 */
#include "demo/CameraPositions.h"

namespace platform {

void FieldCodec<slicer::CameraPositions>::read(const nlohmann::json& j,
                                               slicer::CameraPositions& out, FieldReader& r) {
    const char* shape = R"(a view {"ViewTransform": {"ref": ...}, "ViewText": "..."})";
    if (!j.is_object())
        r.fail(shape);
    for (const auto& [key, value] : j.items()) {
        if (key != "ViewTransform" && key != "ViewText")
            r.fail(std::string(shape) + ", without \"" + key + "\"");
    }
    // Filled apart from `out`, which keeps its old value if a nested read throws. A missing key
    // leaves that member at its default rather than at what `out` held.
    slicer::CameraPositions view;
    if (auto transform = j.find("ViewTransform"); transform != j.end())
        FieldCodec<Ref<Transform>>::read(*transform, view.ViewTransform, r);
    if (auto text = j.find("ViewText"); text != j.end())
        FieldCodec<std::string>::read(*text, view.ViewText, r);
    out = std::move(view);
}

nlohmann::json FieldCodec<slicer::CameraPositions>::write(const slicer::CameraPositions& view,
                                                          FieldWriter& w) {
    // Both keys are written even when the text is empty.
    return {{"ViewTransform", FieldCodec<Ref<Transform>>::write(view.ViewTransform, w)},
            {"ViewText", view.ViewText}};
}

} // namespace platform
