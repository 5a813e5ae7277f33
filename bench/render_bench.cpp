// The renderer's cost of a frame of 2,000 spheres sharing one mesh and one material, each in its
// own property-block colour, in a 540 × 960 window (run it under a virtual display). Repetitions
// of two measurements are interleaved at random: the processor's build of a frame (walking the
// scene, culling, sorting, batching, filling the instance records), which excludes every
// OpenGL call, and the whole frame with the driver's work. Prints the draw calls of a frame, the
// build's median as a share of a 16.6 ms frame, and the heap allocations of a warm frame.

#include "AllocationCounter.h"
#include "FigureReporter.h"

#include "platform/engine/Engine.h"
#include "platform/gl/GlWindow.h"
#include "platform/gl/Renderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace platform;

namespace {

constexpr int sphereCount = 2000;
constexpr int columns = 40;
constexpr double frameBudgetNs = 16.6e6;
constexpr float frame = 1.0f / 60.0f;

// One engine, window and renderer for the whole program.
struct Stage {
    Stage()
        : engine(options()), window(GlWindowOptions{"render bench", 540, 960, false, true}),
          renderer(RendererOptions{false, {}}) {
        engine.input().setScreenSize(window.size());
        GameObject* eye = engine.world().createObject("Camera");
        eye->transform().setPosition({0, 0, -30});
        eye->addComponent<Camera>();
        engine.world().createObject("Sun")->addComponent<Light>();
        Mesh* sphere = engine.world().adopt(ProceduralMeshes::sphere());
        Material* material = engine.world().adopt(std::make_unique<Material>());
        MaterialPropertyBlock block;
        for (int i = 0; i < sphereCount; ++i) {
            GameObject* ball = engine.world().createObject("Ball");
            ball->transform().setPosition(
                {(i % columns - columns / 2) * 0.6f, (i / columns - 25) * 0.6f, 0.0f});
            ball->addComponent<MeshFilter>()->setSharedMesh(sphere);
            auto* shown = ball->addComponent<MeshRenderer>();
            shown->setSharedMaterial(material);
            block.setColor("_Color", {(i % 7) / 7.0f, (i % 13) / 13.0f, (i % 29) / 29.0f, 1.0f});
            shown->setPropertyBlock(block, 0);
        }
    }
    static EngineOptions options() {
        EngineOptions options;
        options.echoLog = false;
        return options;
    }
    void frameDrawn() {
        engine.step(frame);
        renderer.render(window.drawableSize(), engine.input().screenSize());
        window.swap();
    }

    Engine engine;
    GlWindow window;
    Renderer renderer;
};

std::unique_ptr<Stage> stage;

void frameBuild(benchmark::State& state) {
    for (auto _ : state) {
        stage->frameDrawn();
        state.SetIterationTime(stage->renderer.stats().buildSeconds);
    }
}

void wholeFrame(benchmark::State& state) {
    for (auto _ : state) {
        stage->frameDrawn();
        const RenderStats& stats = stage->renderer.stats();
        state.SetIterationTime(stats.buildSeconds + stats.submitSeconds);
    }
}

BENCHMARK(frameBuild)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(wholeFrame)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

double warmFrameAllocations() {
    constexpr int frames = 20;
    std::size_t before = allocations();
    for (int i = 0; i < frames; ++i)
        stage->frameDrawn();
    return static_cast<double>(allocations() - before) / frames;
}

} // namespace

int main(int argc, char** argv) {
    FigureReporter::initializeInterleaved(argc, argv);
    try {
        stage = std::make_unique<Stage>();
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "render_bench needs a display (run it under xvfb-run): %s\n",
                     error.what());
        return 1;
    }
    for (int i = 0; i < 5; ++i)
        stage->frameDrawn();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double build = reporter.nanoseconds("frameBuild");
    double whole = reporter.nanoseconds("wholeFrame");
    std::printf("%d spheres: build %.1f us, whole frame %.1f ms (Mesa's software renderer "
                "included), %d draw calls\n",
                sphereCount, build / 1e3, whole / 1e6, stage->renderer.stats().drawCalls);
    FigureReporter::figure("draw_calls_2000", stage->renderer.stats().drawCalls);
    FigureReporter::figure("render_build_share_2000", build / frameBudgetNs);
    FigureReporter::figure("render_frame_allocations_warm", warmFrameAllocations());
    stage.reset();
    benchmark::Shutdown();
}
