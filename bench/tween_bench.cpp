// The tween manager's cost per frame: 1,000 running tweens of every kind the game uses, advanced
// at 1/60 s, as a share of a 16.6 ms frame; and the heap allocations per frame once they run,
// counted over frames in which short tweens also finish (the goal is none).

#include "FigureReporter.h"

#include "platform/engine/Engine.h"

#include <atomic>
#include <cstdlib>
#include <new>

using namespace platform;

namespace {

std::atomic<long> allocations{0};

} // namespace

// Every allocation of the program is counted. Not inlined, so that the compiler does not pair
// these with its built-in allocation functions.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int tweenCount = 1000;
constexpr float frameSeconds = 1.0f / 60.0f;
constexpr double frameBudgetNs = 16.6e6;

// Starts tween number i on `t`: the kinds in turn, looping for ever unless `finite`.
void startTween(TweenManager& tweens, Transform& t, int i, bool finite) {
    Tween tween;
    switch (i % 6) {
    case 0:
        tween = tweens.move(t, Vec3(3, 1, 0), 0.5f);
        break;
    case 1:
        tween = tweens.moveYBy(t, 2.0f, 0.4f);
        break;
    case 2:
        tween = tweens.rotateBy(t, Vec3(0, 180, 0), 0.15f);
        break;
    case 3:
        tween = tweens.scale(t, Vec3(2.0f), 0.3f).from(Vec3(0.0f));
        break;
    case 4:
        tween = tweens.punchScale(t, Vec3(-0.1f), 0.3f);
        break;
    default:
        tween = tweens.lookAt(t, Vec3(0, 0, -10), 0.5f);
        break;
    }
    tween.setEase(i % 2 ? Ease::OutBack : Ease::OutQuad);
    if (finite)
        tween.setLoops(1 + i % 3, LoopType::Yoyo).setDelay(0.01f * static_cast<float>(i % 50));
    else
        tween.setLoops(-1, i % 3 == 0 ? LoopType::Incremental : LoopType::Yoyo);
}

struct Scene {
    Engine engine;
    std::vector<Transform*> objects;

    Scene() : engine(quiet()) {
        for (int i = 0; i < tweenCount; ++i)
            objects.push_back(&engine.world().createObject("Tweened")->transform());
    }
    static EngineOptions quiet() {
        EngineOptions options;
        options.echoLog = false;
        return options;
    }
};

void advanceTweens(benchmark::State& state) {
    Scene scene;
    TweenManager& tweens = scene.engine.tweens();
    for (int i = 0; i < tweenCount; ++i)
        startTween(tweens, *scene.objects[i], i, false);
    tweens.advance(frameSeconds);
    for (auto _ : state)
        tweens.advance(frameSeconds);
}
BENCHMARK(advanceTweens)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Allocations per frame over 120 frames, once the pool has held every tween: half the tweens
// loop for ever, the other half finish during the frames counted.
double allocationsPerFrame() {
    Scene scene;
    TweenManager& tweens = scene.engine.tweens();
    long beforeStart = allocations.load();
    for (int i = 0; i < tweenCount; ++i)
        startTween(tweens, *scene.objects[i], i, i % 2 == 1);
    std::printf("allocations while starting %d tweens (the pool growing): %ld\n", tweenCount,
                allocations.load() - beforeStart);
    tweens.advance(frameSeconds);
    long before = allocations.load();
    constexpr int frames = 120;
    for (int f = 0; f < frames; ++f)
        tweens.advance(frameSeconds);
    long counted = allocations.load() - before;
    std::printf("tweens still running after %d frames: %zu of %d\n", frames, tweens.count(),
                tweenCount);
    return static_cast<double>(counted) / frames;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ns = reporter.nanoseconds("advanceTweens");
    double perFrame = allocationsPerFrame();
    std::printf("%d tweens: %.1f us per frame, %.4f of a 16.6 ms frame; %.2f allocations per "
                "frame\n",
                tweenCount, ns / 1e3, ns / frameBudgetNs, perFrame);
    FigureReporter::figure("tween_advance_share_1000", ns / frameBudgetNs);
    FigureReporter::figure("tween_allocations_per_frame", perFrame);
    benchmark::Shutdown();
}
