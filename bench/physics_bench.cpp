// The cost of one physics step, stepped through the engine at exactly one fixed step per frame:
// 150 kinematic balls on five spinning loops carried by a moving holder past 2 triggers, the same
// with trigger balls past one blade trigger (the painting level's conveyor), and
// 50 dynamic marbles rolling down a walled track and put back at the top when they leave it.
// Prints each cost in µs and as a share of the 20 ms step, and the heap allocations of a warm
// frame in both scenes (the goal is none), Bullet's own allocations included. Then plays a
// minute of the shipped painting level as autoplay plays it (purchases, cuts, landings, balls
// made and destroyed) and prints, as the most in any one frame:
// - rebuilds_max_per_frame_painting: passes over every body that build or remove bodies
//   (Physics::wholeSetPasses: all built at once, all removed at once); a rebuild of what changed
//   reaches its bodies through an index and passes over none (the goal is at most one);
// - rebuilds_max_per_frame_painting_incremental: rebuilds of what changed, however few bodies
//   each reached (Physics::rebuildPasses); a step or a cast applies what is pending first, so a
//   frame whose contact hooks or start hooks change bodies before a step has more than one.

#include "AllocationCounter.h"
#include "AutoPlayer.h"
#include "FigureReporter.h"
#include "ShippedGame.h"

#include "platform/core/ComponentKind.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <numbers>
#include <string>

#include <unistd.h>

using namespace platform;

namespace {

constexpr double stepBudgetNs = 20e6;
// Warm means the marbles have spread over the whole track: until then new pairs of marble and
// track piece still grow Bullet's pair caches (geometrically, so the growth ends).
constexpr int warmUpFrames = 1000;
constexpr int countedFrames = 200;

/// Swings the holder back and forth along X and spins each loop under it.
class Conveyor : public Component {
public:
    DECLARE_COMPONENT()

    void fixedUpdate() override {
        time += Time::fixedStep;
        transform().setLocalPosition({8.0f * std::sin(time * 0.5f), 0, 0});
        for (Transform* loop : transform().children())
            loop->rotate({0, 0, 120.0f * Time::fixedStep});
    }
    float time = 0.0f;
};

const ComponentKind& Conveyor::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Conveyor>("Conveyor");
    return kind;
}

/// Counts trigger entries, so that the triggers have hooks to call.
class Gate : public Component {
public:
    DECLARE_COMPONENT()

    void onTriggerEnter(Collider&) override { ++entries; }
    static inline long entries = 0;
};

const ComponentKind& Gate::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Gate>("Gate");
    return kind;
}

/// Puts marbles that left the track back at its top, at rest.
class Recycler : public Component {
public:
    DECLARE_COMPONENT()

    void fixedUpdate() override {
        for (size_t i = 0; i < marbles.size(); ++i) {
            if (marbles[i]->transform().position().y > -6.0f)
                continue;
            marbles[i]->transform().setPosition(dropPoint(i));
            marbles[i]->getComponent<RigidBody>()->setVelocity(Vec3(0.0f));
            ++recycled;
        }
    }
    static Vec3 dropPoint(size_t i) {
        return {-9.0f + 0.5f * static_cast<float>(i % 5), 3.0f + 0.5f * static_cast<float>(i / 5),
                -1.0f + 0.5f * static_cast<float>(i % 4)};
    }
    std::vector<GameObject*> marbles;
    static inline long recycled = 0;
};

const ComponentKind& Recycler::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Recycler>("Recycler");
    return kind;
}

EngineOptions quiet() {
    EngineOptions options;
    options.echoLog = false;
    return options;
}

GameObject* boxAt(Engine& engine, const char* name, Vec3 position, Vec3 size, bool trigger,
                  Transform* parent = nullptr) {
    GameObject* object = engine.world().createObject(name, parent);
    object->transform().setLocalPosition(position);
    auto* box = object->addComponent<BoxCollider>();
    box->setSize(size);
    box->setTrigger(trigger);
    return object;
}

/// Five loops of 30 kinematic balls each (solid or triggers), spinning under a holder that swings
/// along X.
void buildLoops(Engine& engine, bool triggerBalls) {
    GameObject* holder = engine.world().createObject("Holder");
    holder->addComponent<Conveyor>();
    for (int l = 0; l < 5; ++l) {
        GameObject* loop = engine.world().createObject("Loop", &holder->transform());
        loop->transform().setLocalPosition({3.0f * static_cast<float>(l - 2), 0, 0});
        for (int b = 0; b < 30; ++b) {
            float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(b) / 30.0f;
            GameObject* ball = engine.world().createObject("Ball", &loop->transform());
            ball->transform().setLocalPosition({0, std::cos(angle), std::sin(angle)});
            auto* sphere = ball->addComponent<SphereCollider>();
            sphere->setRadius(0.1f);
            sphere->setTrigger(triggerBalls);
            ball->addComponent<RigidBody>()->setKinematic(true);
        }
    }
}

/// 150 kinematic balls on five spinning loops under a swinging holder, past two triggers.
void buildKinematicScene(Engine& engine) {
    boxAt(engine, "Blade", {-3, 0, 0}, {0.3f, 6, 2}, true)->addComponent<Gate>();
    boxAt(engine, "Blade", {3, 0, 0}, {0.3f, 6, 2}, true)->addComponent<Gate>();
    buildLoops(engine, false);
}

/// The painting level's conveyor: 150 kinematic balls with trigger colliders on five spinning
/// loops, carried past one blade trigger.
void buildTriggerBallScene(Engine& engine) {
    boxAt(engine, "Blade", {0, 0, 0}, {0.3f, 6, 2}, true)->addComponent<Gate>();
    buildLoops(engine, true);
}

/// 50 dynamic marbles rolling down a walled track, put back at the top when they leave it.
void buildDynamicScene(Engine& engine) {
    GameObject* track = boxAt(engine, "Track", {0, 0, 0}, {20, 0.5f, 3}, false);
    track->transform().setLocalEulerAngles({0, 0, -10});
    boxAt(engine, "Wall", {0, 0.6f, 1.6f}, {20, 1, 0.2f}, false, &track->transform());
    boxAt(engine, "Wall", {0, 0.6f, -1.6f}, {20, 1, 0.2f}, false, &track->transform());
    boxAt(engine, "Finish", {10.5f, -2, 0}, {0.3f, 1, 3}, false);
    auto* recycler = track->addComponent<Recycler>();
    for (size_t i = 0; i < 50; ++i) {
        GameObject* marble = engine.world().createObject("Marble");
        marble->transform().setPosition(Recycler::dropPoint(i));
        marble->addComponent<SphereCollider>()->setRadius(0.2f);
        marble->addComponent<RigidBody>();
        recycler->marbles.push_back(marble);
    }
}

void stepScene(benchmark::State& state, void (*build)(Engine&)) {
    Engine engine(quiet());
    build(engine);
    for (int i = 0; i < warmUpFrames; ++i)
        engine.step(Time::fixedStep);
    for (auto _ : state)
        engine.step(Time::fixedStep);
}

void kinematicStep(benchmark::State& state) {
    stepScene(state, buildKinematicScene);
}
BENCHMARK(kinematicStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void kinematicTriggerStep(benchmark::State& state) {
    stepScene(state, buildTriggerBallScene);
}
BENCHMARK(kinematicTriggerStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void dynamicStep(benchmark::State& state) {
    stepScene(state, buildDynamicScene);
}
BENCHMARK(dynamicStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// Heap allocations per frame, one fixed step each, over frames after a warm-up.
double allocationsPerFrame(void (*build)(Engine&)) {
    Engine engine(quiet());
    build(engine);
    for (int i = 0; i < warmUpFrames; ++i)
        engine.step(Time::fixedStep);
    std::size_t before = allocations();
    for (int i = 0; i < countedFrames; ++i)
        engine.step(Time::fixedStep);
    return static_cast<double>(allocations() - before) / countedFrames;
}

struct RebuildsPerFrame {
    long wholeSetPasses = 0;
    long rebuilds = 0;
};

/// The most passes over every body, and the most rebuilds, in one frame of a minute of the
/// painting level, from a fresh start, played by the autoplay script in frames of 1/60 s.
RebuildsPerFrame paintingRebuildsMaxPerFrame() {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("physics-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    RebuildsPerFrame most;
    {
        Engine engine(shippedGameOptions(data));
        engine.scenes().open(0);
        AutoPlayer player(engine);
        Physics& physics = engine.physics();
        for (int frame = 0; frame < 60 * 60; ++frame) {
            long passesBefore = physics.wholeSetPasses();
            long rebuildsBefore = physics.rebuildPasses();
            player.beforeFrame();
            engine.step(1.0f / 60.0f);
            most.wholeSetPasses =
                std::max(most.wholeSetPasses, physics.wholeSetPasses() - passesBefore);
            most.rebuilds = std::max(most.rebuilds, physics.rebuildPasses() - rebuildsBefore);
        }
    }
    std::filesystem::remove_all(data);
    return most;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double kinematic = reporter.nanoseconds("kinematicStep");
    double triggerBalls = reporter.nanoseconds("kinematicTriggerStep");
    double dynamic = reporter.nanoseconds("dynamicStep");
    std::printf("150 kinematic balls past 2 triggers: %.1f us per step, %.4f of the 20 ms step\n",
                kinematic / 1e3, kinematic / stepBudgetNs);
    std::printf("150 kinematic trigger balls past 1 blade trigger: %.1f us per step\n",
                triggerBalls / 1e3);
    std::printf("50 dynamic marbles on a track: %.1f us per step, %.4f of the 20 ms step\n",
                dynamic / 1e3, dynamic / stepBudgetNs);
    std::printf("(trigger entries seen: %ld; marbles that finished the track: %ld)\n",
                Gate::entries, Recycler::recycled);
    double kinematicAllocations = allocationsPerFrame(buildKinematicScene);
    double dynamicAllocations = allocationsPerFrame(buildDynamicScene);
    std::printf("heap allocations per warm frame with the trigger balls: %.2f\n",
                allocationsPerFrame(buildTriggerBallScene));
    std::printf("heap allocations per warm frame: %.2f with the kinematic balls, %.2f with the "
                "marbles\n",
                kinematicAllocations, dynamicAllocations);
    FigureReporter::figure("kinematic_step_share", kinematic / stepBudgetNs);
    FigureReporter::figure("dynamic_step_share", dynamic / stepBudgetNs);
    FigureReporter::figure("frame_allocations_warm",
                           (kinematicAllocations + dynamicAllocations) / 2.0);
    RebuildsPerFrame rebuilds = paintingRebuildsMaxPerFrame();
    FigureReporter::figure("rebuilds_max_per_frame_painting",
                           static_cast<double>(rebuilds.wholeSetPasses));
    FigureReporter::figure("rebuilds_max_per_frame_painting_incremental",
                           static_cast<double>(rebuilds.rebuilds));
    benchmark::Shutdown();
}
