// Mesh slicing throughput beside a plain copy of the same positions, and the cost of a call
// whose inputs are unchanged, for meshes of 10k, 100k and 1M vertices under a rotated child.

#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "slicer/core/SliceUtility.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

const Aabb completeBounds{{0, 0, 0}, {1, 1, 1}};
const Aabb slicedBounds{{0.1f, 0, 0}, {0.5f, 0.5f, 0.5f}};

struct Scene {
    std::unique_ptr<Engine> engine;
    Transform* root = nullptr;
    Transform* child = nullptr;
    Mesh source;
    Mesh modified;
    std::vector<Vec3> copy;

    explicit Scene(size_t vertexCount) {
        EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        root = &engine->createObject("Root")->transform();
        child = &engine->createObject("Child", root)->transform();
        child->setLocalEulerAngles({20, 35, 10});
        child->setLocalPosition({0.1f, 0.2f, 0.3f});
        std::mt19937 random(1);
        std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
        std::vector<Vec3> positions(vertexCount);
        for (Vec3& p : positions)
            p = {coordinate(random), coordinate(random), coordinate(random)};
        source.setVertices(positions);
        modified.setVertices(positions);
        copy.resize(vertexCount);
    }

    SliceHash slice(Vec3 size, SliceHash previous) {
        return SliceUtility::SliceVerts(source, modified, *child, size, *root, completeBounds,
                                        slicedBounds, false, previous);
    }
};

std::map<size_t, std::unique_ptr<Scene>>& scenes() {
    static std::map<size_t, std::unique_ptr<Scene>> all;
    return all;
}

Scene& sceneOf(size_t vertexCount) {
    auto& slot = scenes()[vertexCount];
    if (!slot)
        slot = std::make_unique<Scene>(vertexCount);
    return *slot;
}

void countItems(benchmark::State& state, size_t vertexCount) {
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertexCount));
}

void SliceVerts(benchmark::State& state) {
    size_t count = static_cast<size_t>(state.range(0));
    Scene& scene = sceneOf(count);
    float k = 2.0f;
    for (auto _ : state) {
        // A new size every call, so that every call slices.
        k = k == 2.0f ? 2.5f : 2.0f;
        benchmark::DoNotOptimize(scene.slice({k, 1.5f, 1}, {}));
        benchmark::ClobberMemory();
    }
    countItems(state, count);
}

void CopyPositions(benchmark::State& state) {
    size_t count = static_cast<size_t>(state.range(0));
    Scene& scene = sceneOf(count);
    const std::vector<Vec3>& positions = scene.source.vertices();
    for (auto _ : state) {
        std::copy(positions.begin(), positions.end(), scene.copy.begin());
        benchmark::DoNotOptimize(scene.copy.data());
        benchmark::ClobberMemory();
    }
    countItems(state, count);
}

void UnchangedSlice(benchmark::State& state) {
    size_t count = static_cast<size_t>(state.range(0));
    Scene& scene = sceneOf(count);
    SliceHash held = scene.slice({2, 1.5f, 1}, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.slice({2, 1.5f, 1}, held));
}

// Memory bandwidth drifts on shared machines: every figure is the median of five repetitions.
BENCHMARK(SliceVerts)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Repetitions(5);
BENCHMARK(CopyPositions)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Repetitions(5);
BENCHMARK(UnchangedSlice)->Arg(1'000'000)->Repetitions(5);

// Keeps the console output and notes the median time per iteration of each case.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            size_t count = std::stoul(run.run_name.args);
            seconds_[{run.run_name.function_name, count}] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    double seconds(const std::string& family, size_t count) const {
        return seconds_.at({family, count});
    }

private:
    std::map<std::pair<std::string, size_t>, double> seconds_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (size_t count : {10'000u, 100'000u, 1'000'000u}) {
        double slice = reporter.seconds("SliceVerts", count);
        double copy = reporter.seconds("CopyPositions", count);
        std::printf("%zu vertices: slice %.1f M vertices/s, copy %.1f M vertices/s, "
                    "slice / copy %.3f\n",
                    count, count / slice / 1e6, count / copy / 1e6, copy / slice);
    }
    double sliceTime = reporter.seconds("SliceVerts", 1'000'000);
    double unchanged = reporter.seconds("UnchangedSlice", 1'000'000);
    std::printf("unchanged call %.2f us, slicing call %.2f us\n", unchanged * 1e6, sliceTime * 1e6);
    std::printf("figure slice_vs_copy_1m %.4f\n",
                reporter.seconds("CopyPositions", 1'000'000) / sliceTime);
    std::printf("figure unchanged_vs_slice_1m %.6f\n", unchanged / sliceTime);
    scenes().clear();
    benchmark::Shutdown();
    return 0;
}
