// The engine's own cost per frame: 1,000 objects with three components each whose hooks do
// nothing, stepped at 1/60 s. Prints the cost in µs and as a share of a 16.6 ms frame, and the
// heap allocations of a warm frame.

#include "AllocationCounter.h"
#include "FigureReporter.h"

#include "platform/core/ComponentKind.h"
#include "platform/engine/Engine.h"

using namespace platform;

namespace {

class Idle : public Component {
public:
    DECLARE_COMPONENT()

    void update() override {}
    void fixedUpdate() override {}
};

const ComponentKind& Idle::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Idle>("Idle");
    return kind;
}

constexpr int objectCount = 1000;
constexpr double frameBudgetNs = 16.6e6;

constexpr float frame = 1.0f / 60.0f;

void addIdleObjects(Engine& engine) {
    for (int i = 0; i < objectCount; ++i) {
        GameObject* object = engine.world().createObject("Object");
        for (int c = 0; c < 3; ++c)
            object->addComponent<Idle>();
    }
}

EngineOptions quietOptions() {
    EngineOptions options;
    options.echoLog = false;
    return options;
}

void frameOverhead(benchmark::State& state) {
    Engine engine(quietOptions());
    addIdleObjects(engine);
    engine.step(frame);
    for (auto _ : state)
        engine.step(frame);
}

/// Heap allocations per frame once the scene has run a while.
double warmFrameAllocations() {
    Engine engine(quietOptions());
    addIdleObjects(engine);
    for (int i = 0; i < 100; ++i)
        engine.step(frame);
    constexpr int frames = 200;
    std::size_t before = allocations();
    for (int i = 0; i < frames; ++i)
        engine.step(frame);
    return static_cast<double>(allocations() - before) / frames;
}
BENCHMARK(frameOverhead)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ns = reporter.nanoseconds("frameOverhead");
    std::printf("engine frame with %d objects x 3 idle components: %.1f us per frame, %.4f of a "
                "16.6 ms frame\n",
                objectCount, ns / 1e3, ns / frameBudgetNs);
    FigureReporter::figure("frame_share", ns / frameBudgetNs);
    FigureReporter::figure("frame_allocations_warm", warmFrameAllocations());
    benchmark::Shutdown();
}
