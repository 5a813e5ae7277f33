// How much faster than real time the shipped marble track runs headless: the scene with the
// marble-count upgrade at its maxLimit, stepped at 60 frames a second for 60 s of game time
// per repetition. Prints the median multiple of real time (goal: 200 or more).

#include "FigureReporter.h"
#include "ShippedGame.h"

#include "gameplay/marble/MarbleLoop.h"
#include "platform/store/PrefsStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform;

namespace {

constexpr double gameSeconds = 60.0;
constexpr float frame = 1.0f / 60.0f;

/// A fresh data folder, so that the store starts from a first run and nothing of the user's
/// is touched.
std::filesystem::path freshDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "marble-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

void marbleTrackMinute(benchmark::State& state) {
    std::filesystem::path data = freshDataDir();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine(shippedGameOptions(data));
            engine.scenes().open("marble");
            engine.prefs().set("MARBLECOUNT",
                               game::MarbleLoop::instance->marbleCountBase->maxLimit);
            state.ResumeTiming();
            for (int f = 0; f < static_cast<int>(gameSeconds * 60.0); ++f)
                engine.step(frame);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(marbleTrackMinute)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    FigureReporter::initializeInterleaved(argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double nanoseconds = reporter.nanoseconds("marbleTrackMinute");
    std::printf("60 s of the marble track with every marble: %.1f ms\n", nanoseconds / 1e6);
    FigureReporter::figure("marble_realtime_multiple", gameSeconds * 1e9 / nanoseconds);
    benchmark::Shutdown();
}
