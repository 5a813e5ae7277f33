// Mesh slicing throughput for meshes of 10k, 100k and 1M vertices under a rotated child, and
// the cost of a call whose inputs are unchanged beside one that slices.
// Then the array loop of BandSlicer on its own: its throughput on 10M vertices beside a stream
// that reads and writes the same arrays, and its time per vertex on 100k (in cache) in units of
// one dependent integer add, for the widest path and the four-wide one; and on 10M vertices its
// rate on N threads of the pool beside the smaller of N times its rate on one thread and the
// rate of N threads streaming through the same arrays (N: the pool's threads, or --threads=N).
// Those figures alternate the sides of each ratio in every repetition and take the median of
// the ratios, so that the drift of a shared machine falls on every side alike. The streams store
// as the array loop does: through the caches, or past them where the loop does.

#include "platform/engine/Engine.h"
#include "platform/mesh/Mesh.h"
#include "slicer/core/BandSlicer.h"
#include "slicer/core/SliceUtility.h"

#include "FigureReporter.h"

#include <benchmark/benchmark.h>
#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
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

    explicit Scene(size_t vertexCount) {
        EngineOptions options;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        root = &engine->world().createObject("Root")->transform();
        child = &engine->world().createObject("Child", root)->transform();
        child->setLocalEulerAngles({20, 35, 10});
        child->setLocalPosition({0.1f, 0.2f, 0.3f});
        std::mt19937 random(1);
        std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
        std::vector<Vec3> positions(vertexCount);
        for (Vec3& p : positions)
            p = {coordinate(random), coordinate(random), coordinate(random)};
        source.setVertices(positions);
        modified.setVertices(positions);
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

void UnchangedSlice(benchmark::State& state) {
    size_t count = static_cast<size_t>(state.range(0));
    Scene& scene = sceneOf(count);
    SliceHash held = scene.slice({2, 1.5f, 1}, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.slice({2, 1.5f, 1}, held));
}

// Copies `floats` floats, four at a time where the machine can, with the stores of the array
// loop: streaming ones (on 16-byte boundaries) or cached ones; then the plain rest.
void copyFloats(const float* in, float* out, size_t floats, bool streaming) {
    size_t done = 0;
#if defined(__SSE2__)
    done = floats / 4 * 4;
    if (streaming) {
        for (size_t i = 0; i < done; i += 4)
            _mm_stream_ps(out + i, _mm_loadu_ps(in + i));
        _mm_sfence();
    } else {
        for (size_t i = 0; i < done; i += 4)
            _mm_storeu_ps(out + i, _mm_loadu_ps(in + i));
    }
#else
    (void)streaming;
#endif
    std::copy(in + done, in + floats, out + done);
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

    // On the calling thread.
    void slice(BandSlicer::Width width) {
        bands.sliceAll(source, target, offset, matrix, inverse, width);
        benchmark::ClobberMemory();
    }

    // Shared among the threads of the caller's task arena, as a mesh slice is.
    void sliceShared() {
        bands.sliceAll(source, target, offset, matrix, inverse);
        benchmark::ClobberMemory();
    }

    // Reads and writes the positions with the loads and stores of the array loop.
    void stream() {
        copyFloats(&source.data()->x, &target.data()->x, 3 * source.size(),
                   BandSlicer::streamsStores(target));
        benchmark::ClobberMemory();
    }

    // The same on the threads of the caller's task arena, in the array loop's pieces.
    void streamShared() {
        const size_t chunk = 64;
        const size_t chunks = source.size() / chunk;
        const size_t grain = 2 * BandSlicer::minPointsPerThread / chunk;
        const bool streaming = BandSlicer::streamsStores(target);
        tbb::parallel_for(
            tbb::blocked_range<size_t>(0, chunks, grain),
            [&](const tbb::blocked_range<size_t>& piece) {
                size_t begin = piece.begin() * chunk;
                size_t end = piece.end() == chunks ? source.size() : piece.end() * chunk;
                copyFloats(&source[begin].x, &target[begin].x, 3 * (end - begin), streaming);
            },
            tbb::simple_partitioner());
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Slicing throughput over stream throughput. Each repetition measures slice, stream, stream,
// slice, so that a steady drift of the machine weighs on both sides alike. Also prints the
// median time of each side.
double sliceVsStream(Arrays& arrays, BandSlicer::Width width) {
    arrays.slice(width); // touches every page of the target
    std::vector<double> slices;
    std::vector<double> streams;
    double ratio = medianRatio([&] {
        double slice = secondsPerCall(1, [&] { arrays.slice(width); });
        double stream = secondsPerCall(2, [&] { arrays.stream(); });
        slice = (slice + secondsPerCall(1, [&] { arrays.slice(width); })) / 2;
        slices.push_back(slice);
        streams.push_back(stream);
        return stream / slice;
    });
    double bytes = 2.0 * sizeof(Vec3) * static_cast<double>(arrays.source.size());
    std::printf("10M vertices on one thread: slice %.1f ms, stream %.1f ms (%.1f GB/s); %s "
                "stores\n",
                median(slices) * 1e3, median(streams) * 1e3, bytes / median(streams) / 1e9,
                BandSlicer::streamsStores(arrays.target) ? "streaming" : "cached");
    return ratio;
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

// Rates of one repetition on N threads, in calls per second.
struct SharedRates {
    double one;    // the array loop on one thread
    double shared; // the array loop shared among N threads
    double stream; // N threads streaming through the arrays
};

// One repetition: one thread, shared, stream, stream, shared, one, so that a steady drift of
// the machine weighs on every side alike.
SharedRates sharedRates(Arrays& arrays, tbb::task_arena& arena) {
    const BandSlicer::Width widest = BandSlicer::widest();
    double one = secondsPerCall(1, [&] { arrays.slice(widest); });
    double shared = 0;
    double stream = 0;
    arena.execute([&] {
        shared = secondsPerCall(1, [&] { arrays.sliceShared(); });
        stream = secondsPerCall(2, [&] { arrays.streamShared(); });
        shared += secondsPerCall(1, [&] { arrays.sliceShared(); });
    });
    one += secondsPerCall(1, [&] { arrays.slice(widest); });
    return {2 / one, 2 / shared, 1 / stream};
}

// The rate on N threads over what N threads can reach at best: N times the rate of one, unless
// memory streams slower than that. Also prints the plain speedup and N.
void reportSharedSlicing(int threads) {
    Arrays arrays(10'000'000);
    tbb::task_arena arena(threads);
    arena.execute([&] { arrays.streamShared(); }); // wakes the threads and touches the target
    std::vector<double> efficiencies;
    std::vector<double> speedups;
    std::vector<double> streamShares;
    for (int i = 0; i < repetitions; ++i) {
        SharedRates rates = sharedRates(arrays, arena);
        double best = std::min(threads * rates.one, rates.stream);
        efficiencies.push_back(rates.shared / best);
        speedups.push_back(rates.shared / rates.one);
        streamShares.push_back(rates.shared / rates.stream);
    }
    std::printf("10M vertices on %d threads: speedup %.2f over one thread, %.2f of the stream's "
                "rate; %s stores\n",
                threads, median(speedups), median(streamShares),
                BandSlicer::streamsStores(arrays.target) ? "streaming" : "cached");
    FigureReporter::figure("slice_mt_efficiency_10m", median(efficiencies));
}

void reportArrayLoop(int threads) {
    const BandSlicer::Width widest = BandSlicer::widest();
    std::printf("widest path: %d points per step\n", static_cast<int>(widest));
    {
        Arrays arrays(10'000'000);
        FigureReporter::figure("slice_vs_stream_10m", sliceVsStream(arrays, widest));
    }
    reportSharedSlicing(threads);
    Arrays arrays(100'000);
    FigureReporter::figure("slice_cycles_per_vertex_100k", addsPerVertex(arrays, widest));
    if (static_cast<int>(widest) >= 4)
        FigureReporter::figure("slice_cycles_per_vertex_100k_4wide",
                               addsPerVertex(arrays, BandSlicer::Width::Four));
}

} // namespace

// The threads of the shared figure: --threads=N (removed from the arguments), else as many as
// the pool has by default (the machine's, or the process's share of them).
int threadsOption(int& argc, char** argv) {
    int threads = tbb::info::default_concurrency();
    const char* prefix = "--threads=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0)
            continue;
        const char* value = argv[i] + std::strlen(prefix);
        char* end = nullptr;
        long n = std::strtol(value, &end, 10);
        if (end == value || *end != '\0' || n < 1 || n > 1024) {
            std::fprintf(stderr,
                         "slice_bench: --threads: \"%s\": expected a whole number from 1 "
                         "to 1024\n",
                         value);
            std::exit(2);
        }
        threads = static_cast<int>(n);
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
        break;
    }
    return threads;
}

int main(int argc, char** argv) {
    const int threads = threadsOption(argc, argv);
    const size_t sizes[] = {10'000, 100'000, 1'000'000};
    // Memory bandwidth drifts on shared machines: each side of a ratio is the median of five
    // repetitions, interleaved at random with those of the other benchmarks.
    for (size_t count : sizes) {
        auto arg = static_cast<int64_t>(count);
        benchmark::RegisterBenchmark(("slice_" + std::to_string(count)).c_str(), SliceVerts)
            ->Arg(arg)
            ->Repetitions(5);
    }
    benchmark::RegisterBenchmark("unchanged_1000000", UnchangedSlice)
        ->Arg(1'000'000)
        ->Repetitions(5);
    FigureReporter::initializeInterleaved(argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto seconds = [&](const std::string& name) {
        return reporter.nanoseconds(name) * 1e-9;
    };
    for (size_t count : sizes) {
        double slice = seconds("slice_" + std::to_string(count));
        std::printf("%zu vertices: slice %.1f M vertices/s\n", count, count / slice / 1e6);
    }
    double slice = seconds("slice_1000000");
    double unchanged = seconds("unchanged_1000000");
    std::printf("unchanged call %.2f us, slicing call %.2f us\n", unchanged * 1e6, slice * 1e6);
    FigureReporter::figure("unchanged_vs_slice_1m", unchanged / slice);
    scenes().clear(); // the engines' threads would share the machine with the array loop
    reportArrayLoop(threads);
    benchmark::Shutdown();
    return 0;
}
