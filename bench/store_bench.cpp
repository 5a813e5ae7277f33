// The store's commit: one transaction per frame against one transaction per write, with 1 and 20
// changed keys, and the tail of a frame's commit over 10,000 frames while the write-ahead log is
// checkpointed in the background, with the longest the log gets meanwhile. Runs in a folder on
// the real disk, not in memory.

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PrefsDatabase.h"
#include "platform/store/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr double frameSeconds = 0.0166;

std::filesystem::path benchRoot;
std::vector<double> frameCommit1, frameCommit20, perWrite1, perWrite20, longRun;
uintmax_t longRunLogPeak = 0;

std::vector<std::string> keyNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(fmt::format("UPGRADE{}LEVEL", i));
    return names;
}

uintmax_t logSize(const PrefsStore& store) {
    std::error_code missing;
    uintmax_t size = std::filesystem::file_size(store.file().string() + "-wal", missing);
    return missing ? 0 : size;
}

// Each iteration is one frame: every key gets a new value, then the frame commits once, or
// (perWrite) every write is committed as a transaction of its own. `logPeak`, when given, gets
// the longest the write-ahead log was after a frame.
void commitFrames(benchmark::State& state, int keys, bool perWrite, std::vector<double>& samples,
                  uintmax_t* logPeak = nullptr) {
    static int run = 0;
    DataDirectory directory(benchRoot / std::to_string(++run));
    Log log;
    log.setEcho(false);
    std::vector<std::string> names = keyNames(keys);
    {
        PrefsStore store(directory, log);
        store.get(names[0]);
        int32_t frame = 0;
        for (auto _ : state) {
            ++frame;
            auto start = std::chrono::steady_clock::now();
            for (const std::string& name : names) {
                store.set(name, frame);
                if (perWrite)
                    store.commit();
            }
            store.commit();
            std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(elapsed.count());
            samples.push_back(elapsed.count());
            if (logPeak)
                *logPeak = std::max(*logPeak, logSize(store));
        }
        state.counters["checkpoints"] = static_cast<double>(store.checkpointCount());
    }
    if (log.count(Log::Level::Warning) + log.count(Log::Level::Error) > 0)
        state.SkipWithError(log.entries().front().message.c_str());
}

double quantile(std::vector<double> samples, double q) {
    std::sort(samples.begin(), samples.end());
    size_t index = static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[index];
}

void BM_FrameCommit1(benchmark::State& state) {
    commitFrames(state, 1, false, frameCommit1);
}
void BM_PerWriteCommit1(benchmark::State& state) {
    commitFrames(state, 1, true, perWrite1);
}
void BM_FrameCommit20(benchmark::State& state) {
    commitFrames(state, 20, false, frameCommit20);
}
void BM_PerWriteCommit20(benchmark::State& state) {
    commitFrames(state, 20, true, perWrite20);
}
void BM_TenThousandFrames(benchmark::State& state) {
    commitFrames(state, 1, false, longRun, &longRunLogPeak);
}

BENCHMARK(BM_FrameCommit1)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerWriteCommit1)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCommit20)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerWriteCommit20)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenThousandFrames)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // /var/tmp stays on disk where /tmp may be a RAM file system.
    std::string pattern = "/var/tmp/store-bench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return 1;
    benchRoot = pattern;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(benchRoot);
    if (frameCommit1.empty() || perWrite1.empty() || frameCommit20.empty() || perWrite20.empty() ||
        longRun.empty())
        return 1;

    double frame1 = quantile(frameCommit1, 0.5);
    double frame20 = quantile(frameCommit20, 0.5);
    double write1 = quantile(perWrite1, 0.5);
    double write20 = quantile(perWrite20, 0.5);
    double p999 = quantile(longRun, 0.999);
    fmt::print(
        "median frame commit, 1 key:       {:8.1f} us (one transaction per write: {:.1f} us)\n",
        frame1 * 1e6, write1 * 1e6);
    fmt::print(
        "median frame commit, 20 keys:     {:8.1f} us (one transaction per write: {:.1f} us)\n",
        frame20 * 1e6, write20 * 1e6);
    fmt::print("99.9th percentile over 10,000 frames: {:8.1f} us (max {:.1f} us)\n", p999 * 1e6,
               *std::max_element(longRun.begin(), longRun.end()) * 1e6);
    fmt::print("longest log over 10,000 frames:   {:8.1f} MiB (cut back to {:.0f} MiB)\n",
               static_cast<double>(longRunLogPeak) / (1 << 20),
               static_cast<double>(PrefsDatabase::logSizeLimit) / (1 << 20));
    fmt::print("figure commit_share_1 {:.5f}\n", frame1 / frameSeconds);
    fmt::print("figure commit_share_20 {:.5f}\n", frame20 / frameSeconds);
    fmt::print("figure per_write_vs_frame_commit_20 {:.2f}\n", write20 / frame20);
    fmt::print("figure commit_p999_share {:.5f}\n", p999 / frameSeconds);
    fmt::print("figure log_peak_vs_limit {:.2f}\n",
               static_cast<double>(longRunLogPeak) /
                   static_cast<double>(PrefsDatabase::logSizeLimit));
    return 0;
}
