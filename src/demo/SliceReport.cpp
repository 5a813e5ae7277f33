/*
 * Writes one line of text for each slicer controller found in a world, giving its size, its bounds
 * before and after slicing, and the vertex and mesh counts. Describe gathers the controllers and
 * joins their lines; DescribeController measures the sliced meshes itself, while the bounds before
 * slicing come from the controller.
 */
#include "demo/SliceReport.h"

#include "platform/core/GameObject.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerController.h"
#include "slicer/core/BoundsUtility.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/VectorUtility.h"

#include <fmt/format.h>

#include <vector>

namespace slicer {

namespace {

std::string sliceReportVector(platform::Vec3 v) {
    return fmt::format("({:g}, {:g}, {:g})", v.x, v.y, v.z);
}

// A box from (0, 0, 0) to (1, 2, 0.5) prints as "(0, 0, 0)..(1, 2, 0.5)".
std::string sliceReportBox(const platform::OptionalAabb& box) {
    if (!box)
        return "none";
    return sliceReportVector(box->min()) + ".." + sliceReportVector(box->max());
}

} // namespace

// A world without controllers gives an empty string.
std::string SliceReport::Describe(platform::World& world) {
    std::vector<SlicerController*> controllers;
    world.findComponents(controllers);
    std::string text;
    for (const SlicerController* controller : controllers)
        text += DescribeController(*controller);
    return text;
}

std::string SliceReport::DescribeController(const SlicerController& controller) {
    // Stays empty, and prints as "none", when no mesh passes the checks below.
    platform::OptionalAabb after;
    size_t vertices = 0;
    size_t meshes = 0;
    if (const auto* slicer = controller.gameObject().getComponent<MeshSlicerComponent>()) {
        for (const std::shared_ptr<MeshDetails>& record : slicer->MeshDetailsList()) {
            const platform::Mesh* sliced = record ? record->SlicedMesh.get() : nullptr;
            const platform::Transform* host = record ? record->Host.get() : nullptr;
            // Skipped records add to neither the box nor the counts.
            if (!sliced || !host || !sliced->isReadable() || sliced->vertexCount() == 0)
                continue;
            // Hosts can have different poses, so vertices are brought into the controller's space
            // before their boxes are joined.
            platform::Mat4 toController =
                MatrixUtility::BuildTransformMatrix(*host, controller.transform());
            platform::Aabb box = VectorUtility::CalculateBounds(sliced->vertices(), toController);
            after = BoundsUtility::Encapsulate(after, platform::OptionalAabb(box));
            vertices += static_cast<size_t>(sliced->vertexCount());
            ++meshes;
        }
    }
    return fmt::format("sliced \"{}\": Size {}, bounds {} before, {} after, {} vertices in {} "
                       "mesh{}\n",
                       controller.gameObject().name(), sliceReportVector(controller.Size),
                       sliceReportBox(controller.CompleteBounds()), sliceReportBox(after), vertices,
                       meshes, meshes == 1 ? "" : "es");
}

} // namespace slicer
