// The slicer runtime on a blade-like model: a controller with a 20k-vertex rendered mesh, a mesh
// collider sharing it, a box collider and three modifiers (position, scale, nested controller).
// Figures: an update whose inputs are unchanged against re-slicing the rendered mesh alone; that
// re-slice against copying the mesh's vertex channels once; and updating the sliced mesh
// collider after a re-slice against building its shape from scratch. The repetitions of the
// five measurements are interleaved at random and each side of a ratio is its median.

#include "FigureReporter.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/ColliderSlicerComponent.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerController.h"
#include "slicer/SlicerKinds.h"
#include "slicer/core/SliceUtility.h"
#include "slicer/modifiers/PositionSliceModifier.h"
#include "slicer/modifiers/ScaleSliceModifier.h"
#include "slicer/modifiers/SlicerControllerSliceModifier.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace platform;
using namespace slicer;

namespace {

// Vertex (x, z) has index z * gridSide + x. The sheet has 141 x 141 = 19,881 cells of two
// triangles each, 39,762 triangles in all.
constexpr int gridSide = 142; // 142 x 142 = 20,164 vertices

/// A bumpy sheet of about 20k vertices with normals, tangents and texture coordinates.
std::unique_ptr<Mesh> sheet() {
    std::vector<Vec3> positions, normals;
    std::vector<Vec4> tangents;
    std::vector<Vec2> uvs;
    for (int z = 0; z < gridSide; ++z) {
        for (int x = 0; x < gridSide; ++x) {
            // Dividing by gridSide - 1 lets u and v reach both ends: x = 0 gives 0 and x = 141
            // gives 1. The sheet thus spans -1 to 1 in x and -0.5 to 0.5 in z.
            float u = static_cast<float>(x) / (gridSide - 1);
            float v = static_cast<float>(z) / (gridSide - 1);
            positions.push_back({u * 2 - 1, 0.1f * std::sin(u * 12) * std::cos(v * 9), v - 0.5f});
            // Each channel gets one entry per vertex; CopyChannels sizes its buffers by the vertex
            // count alone and relies on this.
            normals.push_back({0, 1, 0});
            tangents.push_back({1, 0, 0, 1});
            uvs.push_back({u, v});
        }
    }
    std::vector<int32_t> triangles;
    // The last row and column start no cell, since a cell also uses the vertices one step further
    // on.
    for (int z = 0; z + 1 < gridSide; ++z) {
        for (int x = 0; x + 1 < gridSide; ++x) {
            // The cell at x = 0, z = 0 has i = 0 and yields the triangles (0, 142, 1) and (1, 142,
            // 143), which share the edge from 1 to 142.
            int32_t i = z * gridSide + x;
            triangles.insert(triangles.end(),
                             {i, i + gridSide, i + 1, i + 1, i + gridSide, i + gridSide + 1});
        }
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->setName("Sheet");
    mesh->setVertices(positions);
    mesh->setNormals(normals);
    mesh->setTangents(tangents);
    mesh->setUVs(0, uvs);
    mesh->setTriangles(triangles);
    return mesh;
}

// The raw pointers are borrowed from objects living in the engine's world, so they are valid only
// while `engine` is.
struct Blade {
    std::unique_ptr<Engine> engine;
    SlicerController* controller = nullptr;
    Mesh* source = nullptr;
    // Owned by the slicer component's list; it must not be used once that entry is gone.
    MeshDetails* record = nullptr;
    MeshCollider* collider = nullptr;

    Blade() {
        EngineOptions options;
        options.echoLog = false;
        options.registrations = {registerSlicerKinds};
        engine = std::make_unique<Engine>(options);
        GameObject* root = engine->world().createObject("Blade");
        controller = root->addComponent<SlicerController>();
        controller->Size = {2, 1, 1};
        controller->Slices = {0.5f, 1, 1};
        root->addComponent<MeshSlicerComponent>();
        root->addComponent<ColliderSlicerComponent>();

        // The world takes ownership of the mesh, which the filter and the collider below then
        // share.
        source = engine->world().adopt(sheet());
        GameObject* model = engine->world().createObject("Model", &root->transform());
        model->transform().setLocalEulerAngles({0, 10, 0});
        model->addComponent<MeshFilter>()->setSharedMesh(source);
        model->addComponent<MeshRenderer>();
        collider = model->addComponent<MeshCollider>();
        collider->setSharedMesh(source);

        GameObject* handle = engine->world().createObject("Handle", &root->transform());
        handle->transform().setLocalPosition({0, -0.5f, 0});
        handle->addComponent<BoxCollider>()->setSize({0.2f, 1, 0.2f});
        engine->world()
            .createObject("Tip", &root->transform())
            ->addComponent<PositionSliceModifier>();
        engine->world()
            .createObject("Guard", &root->transform())
            ->addComponent<ScaleSliceModifier>();
        GameObject* nested = engine->world().createObject("Gem", &root->transform());
        nested->transform().setLocalPosition({0.8f, 0, 0});
        nested->addComponent<SlicerControllerSliceModifier>();

        // The record is read only after a step has run with the whole model in place. Model is the
        // one object given a MeshFilter here, hence entry 0.
        engine->step(1.0f / 60.0f);
        record = root->getComponent<MeshSlicerComponent>()->MeshDetailsList().at(0).get();
    }

    /// What the mesh slicing component does for the record when its inputs changed.
    void resliceMesh(Vec3 size) {
        Mesh& sliced = *record->SlicedMesh;
        Transform& host = *record->Host;
        // The dereference requires the controller to have bounds, so this runs only on a fully
        // constructed Blade.
        const Aabb complete = *controller->CompleteBounds();
        const Aabb slicedBounds = controller->SlicedBounds();
        // The previous hash goes in and the new one is kept. A call with the same inputs as the
        // last would skip the slicing, so callers that time it must change `size`.
        record->SlicedVertHash =
            SliceUtility::SliceVerts(*source, sliced, host, size, controller->transform(), complete,
                                     slicedBounds, false, record->SlicedVertHash);
        record->SlicedUvHash = SliceUtility::SliceUvs(*source, sliced, *record->Drawer, host, size,
                                                      true, record->SlicedUvHash);
        // Both calls come after the vertices and texture coordinates are written, so that they
        // work on the new data. Their time is part of the re-slice figure.
        sliced.upload(true);
        sliced.recalculateBounds();
    }
};

// Built on the first call and shared by all the benchmarks, which call it before their timed loops
// so that construction is not measured. As the repetitions are interleaved at random, a benchmark
// cannot count on the state another one leaves. It is destroyed after main returns.
Blade& blade() {
    static Blade instance;
    return instance;
}

void UnchangedUpdate(benchmark::State& state) {
    Blade& b = blade();
    // An untimed refresh first, to absorb changes left by other benchmarks; the timed calls then
    // find their inputs unchanged.
    b.controller->RefreshSliceImmediate();
    for (auto _ : state)
        b.controller->RefreshSliceImmediate();
}

void ResliceMesh(benchmark::State& state) {
    Blade& b = blade();
    float k = 2.0f;
    for (auto _ : state) {
        // Sizes run 2.5, 2, 2.5 and so on, so each iteration differs from the one before it and
        // the held hash does not match. Comparing with == is exact, as both values are
        // representable in a float.
        k = k == 2.0f ? 2.5f : 2.0f;
        b.resliceMesh({k, 1, 1});
        benchmark::ClobberMemory();
    }
}

void CopyChannels(benchmark::State& state) {
    const Mesh& mesh = *blade().source;
    // The buffers are allocated and the texture coordinates fetched before the loop, which
    // therefore times plain copying: 12 + 12 + 16 + 8 = 48 bytes per vertex, or 967,872 bytes for
    // 20,164 vertices.
    std::vector<Vec3> positions(mesh.vertices().size()), normals(positions.size());
    std::vector<Vec4> tangents(positions.size());
    std::vector<Vec2> uvs(positions.size());
    std::vector<Vec2> sourceUvs;
    mesh.getUVs(0, sourceUvs);
    for (auto _ : state) {
        std::copy(mesh.vertices().begin(), mesh.vertices().end(), positions.begin());
        std::copy(mesh.normals().begin(), mesh.normals().end(), normals.begin());
        std::copy(mesh.tangents().begin(), mesh.tangents().end(), tangents.begin());
        std::copy(sourceUvs.begin(), sourceUvs.end(), uvs.begin());
        // Once a buffer's pointer has escaped, ClobberMemory counts as a read of its contents, so
        // the compiler must carry out the copy.
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(uvs.data());
        benchmark::ClobberMemory();
    }
}

void RefitCollider(benchmark::State& state) {
    Blade& b = blade();
    Mesh& sliced = *b.record->SlicedMesh;
    float k = 2.0f;
    for (auto _ : state) {
        // Only the collider's update is to be timed, but it needs freshly moved vertices in every
        // iteration, so the re-slice runs with the clock stopped.
        state.PauseTiming();
        k = k == 2.0f ? 2.5f : 2.0f;
        b.resliceMesh({k, 1, 1});
        state.ResumeTiming();
        // The mesh is not cleared first, unlike in RebuildCollider: that is the whole difference
        // between the two measurements.
        b.collider->setSharedMesh(&sliced);
    }
}

void RebuildCollider(benchmark::State& state) {
    Blade& b = blade();
    Mesh& sliced = *b.record->SlicedMesh;
    for (auto _ : state) {
        // Dropping the mesh first leaves the collider no earlier shape to update. The time of this
        // call counts towards the rebuild.
        b.collider->setSharedMesh(nullptr);
        b.collider->setSharedMesh(&sliced);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The names are the keys by which the results are looked up below, so the two must match. With
    // seven repetitions the median is the fourth smallest time.
    for (auto [name, function] :
         {std::pair{"unchanged_update", &UnchangedUpdate}, std::pair{"reslice_mesh", &ResliceMesh},
          std::pair{"copy_channels", &CopyChannels}, std::pair{"refit_collider", &RefitCollider},
          std::pair{"rebuild_collider", &RebuildCollider}})
        benchmark::RegisterBenchmark(name, function)->Repetitions(7)->ReportAggregatesOnly(true);
    FigureReporter::initializeInterleaved(argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double reslice = reporter.nanoseconds("reslice_mesh");
    std::printf("unchanged update %.2f us, mesh re-slice %.1f us, channel copy %.1f us, collider "
                "refit %.1f us, rebuild %.1f us\n",
                reporter.nanoseconds("unchanged_update") / 1e3, reslice / 1e3,
                reporter.nanoseconds("copy_channels") / 1e3,
                reporter.nanoseconds("refit_collider") / 1e3,
                reporter.nanoseconds("rebuild_collider") / 1e3);
    // Both sides are in nanoseconds, so the unit cancels: 500 ns against 100,000 ns would give
    // 0.005. A faster re-slice alone raises this figure and lowers the next one, so read them
    // together.
    FigureReporter::figure("unchanged_vs_reslice",
                           reporter.nanoseconds("unchanged_update") / reslice);
    FigureReporter::figure("mesh_reslice_vs_copy", reslice / reporter.nanoseconds("copy_channels"));
    FigureReporter::figure("collider_refit_vs_rebuild",
                           reporter.nanoseconds("refit_collider") /
                               reporter.nanoseconds("rebuild_collider"));
    benchmark::Shutdown();
    return 0;
}
