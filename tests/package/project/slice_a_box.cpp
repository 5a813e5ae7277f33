// Slices a mesh and its box collider from code with the installed slicer, as a host program
// would: the slicer's settings loaded from an assets folder, a World, a model whose root carries
// a controller and the slicing components and whose child shows the mesh and has a box
// collider, one update. The first argument says which Physics the host makes besides the World:
// "world" none, "physics-first" one made before the World (so it goes last), "physics-after" one
// made after the model (so it goes first, and takes on the colliders that exist). The second
// names the assets folder. Exits 0 when the mesh, the box and the physics world (when there is
// one) have the sliced positions and the settings were read.

#include "platform/core/World.h"
#include "platform/mesh/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Assets.h"
#include "slicer/ColliderSlicerComponent.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerController.h"
#include "slicer/core/SlicerConfiguration.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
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

bool near(float a, float b) {
    return std::fabs(a - b) <= 1e-4f;
}

bool meshIsSliced(const platform::Mesh& source, const platform::Mesh& sliced) {
    const float expected[] = {-2.0f, -0.5f, 2.0f};
    for (size_t i = 0; i < 3; ++i) {
        std::printf("x %g -> %g\n", source.vertices()[i].x, sliced.vertices()[i].x);
        if (!near(sliced.vertices()[i].x, expected[i]))
            return false;
    }
    return &sliced != &source;
}

// The box is fitted to the mesh (x from -1 to 1) and stretched to x from -2 to 2.
bool boxIsSliced(const platform::BoxCollider& box) {
    std::printf("box size x %g\n", box.size().x);
    return near(box.size().x, 4.0f) && near(box.center().x, 0.0f);
}

// A line cast along x towards the box meets its stretched face at x = 2.
bool physicsSeesTheSlicedBox(platform::Physics& physics) {
    std::optional<platform::LinecastHit> hit = physics.linecast({5, 0.5f, 0.5f}, {0, 0.5f, 0.5f});
    std::printf("line cast hit at x %g\n", hit ? hit->point.x : 0.0f);
    return hit && near(hit->point.x, 2.0f);
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "world";
    // The settings file is ASSETS/resources/SlicerConfiguration.json; without it the defaults
    // hold. (A game's engine loads it when it registers the slicer's kinds.)
    platform::Assets assets(argc > 2 ? argv[2] : ".");
    slicer::SlicerConfiguration::LoadConfiguration(assets);
    if (!slicer::SlicerConfiguration::CustomConfigurationLoaded())
        return 1;

    std::unique_ptr<platform::Physics> physicsFirst;
    if (mode == "physics-first")
        physicsFirst = std::make_unique<platform::Physics>();
    platform::Log log;
    platform::World world(log, 1, true);
    // Outlives every object that shows it.
    std::unique_ptr<platform::Mesh> mesh = rowOfPoints();

    platform::GameObject* model = world.createObject("Model");
    platform::GameObject* part = world.createObject("Part", &model->transform());
    part->addComponent<platform::MeshFilter>()->setSharedMesh(mesh.get());
    part->addComponent<platform::MeshRenderer>();
    auto* box = part->addComponent<platform::BoxCollider>();
    auto* controller = model->addComponent<slicer::SlicerController>();
    model->addComponent<slicer::MeshSlicerComponent>();
    model->addComponent<slicer::ColliderSlicerComponent>();
    controller->Size = {2, 1, 1};
    controller->Slices = {0.5f, 1, 1};
    controller->RefreshSliceImmediate();

    std::unique_ptr<platform::Physics> physicsAfter;
    if (mode == "physics-after")
        physicsAfter = std::make_unique<platform::Physics>();
    platform::Physics* physics = physicsFirst ? physicsFirst.get() : physicsAfter.get();

    const platform::Mesh* sliced = part->getComponent<platform::MeshFilter>()->sharedMesh();
    bool ok = meshIsSliced(*mesh, *sliced) && boxIsSliced(*box);
    if (physics)
        ok = ok && physicsSeesTheSlicedBox(*physics);
    return ok ? 0 : 1;
}
