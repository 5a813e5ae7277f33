// Slices a mesh from code with the installed slicer: a world without an engine, a model whose
// root carries a controller and a mesh slicer and whose child shows the mesh, one update. Exits 0
// when the sliced box has the positions the vertex mapping gives.

#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerController.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Vertices at x = -1, -0.25 and 1: the first and last in the end bands of slice planes at
// x = +-0.5, the middle one between them.
std::unique_ptr<platform::Mesh> rowOfPoints() {
    auto mesh = std::make_unique<platform::Mesh>();
    mesh->setName("Row");
    std::vector<platform::Vec3> positions{{-1, 0, 0}, {-0.25f, 1, 0}, {1, 0, 1}};
    mesh->setVertices(positions);
    mesh->setTriangles(std::vector<int32_t>{0, 1, 2});
    return mesh;
}

} // namespace

int main() {
    platform::Log log;
    platform::World world(log, 1, true);
    std::unique_ptr<platform::Mesh> mesh = rowOfPoints();

    platform::GameObject* model = world.createObject("Model");
    platform::GameObject* part = world.createObject("Part", &model->transform());
    part->addComponent<platform::MeshFilter>()->setSharedMesh(mesh.get());
    part->addComponent<platform::MeshRenderer>();
    auto* controller = model->addComponent<slicer::SlicerController>();
    model->addComponent<slicer::MeshSlicerComponent>();
    controller->Size = {2, 1, 1};
    controller->Slices = {0.5f, 1, 1};
    controller->RefreshSliceImmediate();

    const platform::Mesh* sliced = part->getComponent<platform::MeshFilter>()->sharedMesh();
    const std::vector<platform::Vec3>& positions = sliced->vertices();
    const float expected[] = {-2.0f, -0.5f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        std::printf("x %g -> %g\n", mesh->vertices()[i].x, positions[i].x);
        if (std::fabs(positions[i].x - expected[i]) > 1e-5f)
            return 1;
    }
    return sliced != mesh.get() ? 0 : 1;
}
