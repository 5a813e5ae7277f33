// The shipped painting level run headless (logic, physics, tweens and the store; no drawing)
// for 60 s of game time in frames of 1/60 s, from a fresh start in a fresh data directory, so
// that the conveyor fills, the blade cuts and the balls fly as in play. Prints how many times
// faster than real time the minute runs.

#include "FigureReporter.h"
#include "ShippedGame.h"

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using namespace platform;

namespace {

constexpr float frame = 1.0f / 60.0f;
constexpr double gameSeconds = 60.0;

std::unique_ptr<Engine> openLevel(const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    auto engine = std::make_unique<Engine>(shippedGameOptions(data));
    engine->scenes().open(0);
    return engine;
}

void PaintingMinute(benchmark::State& state) {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("painting-bench-" + std::to_string(getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Engine> engine = openLevel(data);
        state.ResumeTiming();
        for (int i = 0; i < static_cast<int>(gameSeconds * 60.0); ++i)
            engine->step(frame);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(PaintingMinute)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    FigureReporter::initializeInterleaved(argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double seconds = reporter.nanoseconds("PaintingMinute") * 1e-9;
    FigureReporter::figure("painting_realtime_multiple", gameSeconds / seconds);
    benchmark::Shutdown();
    return 0;
}
