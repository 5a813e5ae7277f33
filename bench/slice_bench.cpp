// Mesh slicing throughput beside a plain copy of the same positions, and the cost of a call
// whose inputs are unchanged, for meshes of 10k, 100k and 1M vertices under a rotated child.
// Then the array loop of BandSlicer on its own: its throughput on 10M vertices beside a stream
// that reads and writes the same arrays, and its time per vertex on 100k (in cache) in units of
// one dependent integer add, for the widest path and the four-wide one. Those figures alternate
// the two sides of each ratio in every repetition and take the median of the ratios, so that
// the drift of a shared machine falls on both sides alike.

#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"
#include "slicer/core/BandSlicer.h"
#include "slicer/core/SliceUtility.h"

#include "FigureReporter.h"

#include <benchmark/benchmark.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace platform;
using namespace slicer;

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

// The array loop's inputs: random positions, a rotated and moved map into root space and back.
struct Arrays {
    BandSlicer bands{{2.5f, 1.5f, 1}, {0.1f, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}};
    Mat4 matrix;
    Mat4 inverse;
    Vec3 offset{0.1f, 0, 0};
    std::vector<Vec3> source;
    std::vector<Vec3> target;

    explicit Arrays(size_t vertexCount) : source(vertexCount), target(vertexCount) {
        matrix = glm::translate(Mat4(1.0f), Vec3(0.1f, 0.2f, 0.3f)) *
                 glm::mat4_cast(glm::quat(glm::radians(Vec3(20, 35, 10))));
        inverse = glm::inverse(matrix);
        std::mt19937 random(1);
        std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
        for (Vec3& p : source)
            p = {coordinate(random), coordinate(random), coordinate(random)};
    }

    void slice(BandSlicer::Width width) {
        bands.sliceAll(source, target, offset, matrix, inverse, width);
        benchmark::ClobberMemory();
    }

    // Reads and writes the positions with the loads and stores of the array loop.
    void stream() {
        const float* in = &source.data()->x;
        float* out = &target.data()->x;
        size_t floats = 3 * source.size();
#if defined(__SSE2__)
        for (size_t i = 0; i + 4 <= floats; i += 4)
            _mm_storeu_ps(out + i, _mm_loadu_ps(in + i));
        std::copy(in + floats / 4 * 4, in + floats, out + floats / 4 * 4);
#else
        std::copy(in, in + floats, out);
#endif
        benchmark::ClobberMemory();
    }
};

template <class Work>
double secondsPerCall(int calls, Work work) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        work();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / calls;
}

// Seconds per add of a chain of dependent integer adds: the empty statement claims to change
// the sum, so the compiler can neither fold the chain nor run it in parallel. Sixteen adds per
// turn of the loop, so that the loop's branch does not set the pace (the processor takes one
// taken branch per cycle, or fewer when another thread shares its core).
double secondsPerAdd() {
    constexpr int turns = 1 << 18;
    constexpr int addsPerTurn = 16;
    double seconds = secondsPerCall(1, [] {
        uint64_t sum = 0;
        for (int i = 0; i < turns; ++i) {
#pragma GCC unroll 16
            for (int j = 0; j < addsPerTurn; ++j) {
                sum += 1;
                asm("" : "+r"(sum));
            }
        }
        benchmark::DoNotOptimize(sum);
    });
    return seconds / (turns * addsPerTurn);
}

constexpr int repetitions = 11;

// The median over the repetitions of ratio(), each call of which measures both of its sides.
template <class Ratio>
double medianRatio(Ratio ratio) {
    std::vector<double> ratios;
    for (int i = 0; i < repetitions; ++i)
        ratios.push_back(ratio());
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

// Slicing throughput over stream throughput. Each repetition measures slice, stream, stream,
// slice, so that a steady drift of the machine weighs on both sides alike.
double sliceVsStream(Arrays& arrays, BandSlicer::Width width) {
    arrays.slice(width); // touches every page of the target
    return medianRatio([&] {
        double slice = secondsPerCall(1, [&] { arrays.slice(width); });
        double stream = secondsPerCall(2, [&] { arrays.stream(); });
        slice = (slice + secondsPerCall(1, [&] { arrays.slice(width); })) / 2;
        return stream / slice;
    });
}

// Slicing time per vertex in dependent adds, measured before and after the slicing.
double addsPerVertex(Arrays& arrays, BandSlicer::Width width) {
    arrays.slice(width);
    return medianRatio([&] {
        double add = secondsPerAdd();
        double slice = secondsPerCall(50, [&] { arrays.slice(width); });
        add = (add + secondsPerAdd()) / 2;
        return slice / static_cast<double>(arrays.source.size()) / add;
    });
}

void reportArrayLoop() {
    const BandSlicer::Width widest = BandSlicer::widest();
    std::printf("widest path: %d points per step\n", static_cast<int>(widest));
    {
        Arrays arrays(10'000'000);
        FigureReporter::figure("slice_vs_stream_10m", sliceVsStream(arrays, widest));
    }
    Arrays arrays(100'000);
    FigureReporter::figure("slice_cycles_per_vertex_100k", addsPerVertex(arrays, widest));
    if (static_cast<int>(widest) >= 4)
        FigureReporter::figure("slice_cycles_per_vertex_100k_4wide",
                               addsPerVertex(arrays, BandSlicer::Width::Four));
}

} // namespace

int main(int argc, char** argv) {
    const size_t sizes[] = {10'000, 100'000, 1'000'000};
    // Memory bandwidth drifts on shared machines: every figure is the median of five repetitions.
    for (size_t count : sizes) {
        auto arg = static_cast<int64_t>(count);
        benchmark::RegisterBenchmark(("slice_" + std::to_string(count)).c_str(), SliceVerts)
            ->Arg(arg)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(("copy_" + std::to_string(count)).c_str(), CopyPositions)
            ->Arg(arg)
            ->Repetitions(5);
    }
    benchmark::RegisterBenchmark("unchanged_1000000", UnchangedSlice)
        ->Arg(1'000'000)
        ->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto seconds = [&](const std::string& name) {
        return reporter.nanoseconds(name) * 1e-9;
    };
    for (size_t count : sizes) {
        double slice = seconds("slice_" + std::to_string(count));
        double copy = seconds("copy_" + std::to_string(count));
        std::printf("%zu vertices: slice %.1f M vertices/s, copy %.1f M vertices/s, "
                    "slice / copy %.3f\n",
                    count, count / slice / 1e6, count / copy / 1e6, copy / slice);
    }
    double slice = seconds("slice_1000000");
    double unchanged = seconds("unchanged_1000000");
    std::printf("unchanged call %.2f us, slicing call %.2f us\n", unchanged * 1e6, slice * 1e6);
    FigureReporter::figure("slice_vs_copy_1m", seconds("copy_1000000") / slice);
    FigureReporter::figure("unchanged_vs_slice_1m", unchanged / slice);
    scenes().clear(); // the engines' threads would share the machine with the array loop
    reportArrayLoop();
    benchmark::Shutdown();
    return 0;
}
